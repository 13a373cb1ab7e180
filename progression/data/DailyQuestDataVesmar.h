#pragma once
// One daily quest. Its progress and claimed flag live in the preference store under keys formed
// from its ID.
#include <cstdint>
#include <string>
#include <vector>

#include "progression/data/CallbackList.h"
#include "progression/data/DataAsset.h"

class DailyQuestDataVesmar : public DataAsset {
 public:
  std::string ID;
  std::string Title;                 // shown on the quest row
  bool IsPremium = false;            // premium row template, no button leading to a match
  int32_t TotalProgress = 0;         // goal
  int32_t CoinReward = 0;            // coins paid on claim
  std::vector<DailyQuestDataVesmar*> completeOtherQuests;  // each gains 1 when this one reaches its goal

  // Raised with the quest after every progress write (resets included), and after a claim.
  static inline CallbackList<DailyQuestDataVesmar*> OnChangeProgres;
  static inline CallbackList<DailyQuestDataVesmar*> OnClaim;

  static constexpr const char* DAILY_QUEST_PROGRESS = "DAILY_QUEST_PROGRESS";
  static constexpr const char* IS_CLAIMED_DAILY_QUEST = "IS_CLAIMED_DAILY_QUEST";

  // Stored progress, clamped to [0, TotalProgress].
  int32_t GetProgress() const;
  // Stores the progress (clamped) and raises OnChangeProgres; reaching the goal adds 1 to each
  // quest of completeOtherQuests.
  void SetProgress(int32_t value);
  // Adds progress while the goal is not reached; a complete quest ignores it.
  void AddProgress(int32_t amount);
  bool IsCompleted() const;  // progress has reached TotalProgress
  bool IsClaimed() const;
  // Pays CoinReward and marks the quest claimed, both in one save, then raises OnClaim. Only a
  // complete quest not yet claimed pays: false (nothing changes) otherwise.
  bool Claim();
  // Progress to 0 and claimed flag to false (a new day, or the reset by video); raises
  // OnChangeProgres.
  void ResetQuest();
};
