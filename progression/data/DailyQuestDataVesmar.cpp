/*
 * A daily quest keeps no progress in memory: every call re-reads the preference store, so two
 * records with the same ID share one state. AddProgress goes through SetProgress, which can pass a
 * step on to linked quests; Claim pays once until ResetQuest clears both keys.
 */
#include "progression/data/DailyQuestDataVesmar.h"

#include <algorithm>

#include "platform/log.h"
#include "platform/preferences.h"
#include "progression/store/DataManagerVesmar.h"
#include "runtime/prefs/prefs_extension.h"

int32_t DailyQuestDataVesmar::GetProgress() const {
  int32_t stored = Preferences().GetInt(DAILY_QUEST_PROGRESS + ID, 0);
  return std::clamp(stored, 0, std::max(0, TotalProgress));
}

void DailyQuestDataVesmar::SetProgress(int32_t value) {
  // Taken before the write, so linked quests gain only on the step that reaches the goal: with a
  // goal of 3, going from 2 to 3 counts, setting 3 again does not.
  const bool wasComplete = IsCompleted();
  Preferences().SetInt(DAILY_QUEST_PROGRESS + ID, std::clamp(value, 0, std::max(0, TotalProgress)));
  OnChangeProgres(this);
  if (!wasComplete && IsCompleted())
    for (auto* other : completeOtherQuests)
      if (other && other != this) other->AddProgress(1);
}

void DailyQuestDataVesmar::AddProgress(int32_t amount) {
  if (IsCompleted()) return;
  SetProgress(GetProgress() + amount);
}

// A goal of 0 never completes, though 0 >= 0 holds.
bool DailyQuestDataVesmar::IsCompleted() const { return TotalProgress > 0 && GetProgress() >= TotalProgress; }

bool DailyQuestDataVesmar::IsClaimed() const {
  return PlayerPrefsExtension::GetBool(IS_CLAIMED_DAILY_QUEST + ID, false);
}

bool DailyQuestDataVesmar::Claim() {
  DataManagerVesmar* store = DataManagerVesmar::Ins();
  if (!store || !IsCompleted() || IsClaimed()) return false;
  PlayerPrefsExtension::SetBool(IS_CLAIMED_DAILY_QUEST + ID, true);
  store->AddCoin(CoinReward);
  if (!Preferences().Save()) Log::Warning("[DailyQuest] the claim of " + ID + " is kept for the next save");
  OnClaim(this);
  return true;
}

void DailyQuestDataVesmar::ResetQuest() {
  Preferences().SetInt(DAILY_QUEST_PROGRESS + ID, 0);
  PlayerPrefsExtension::SetBool(IS_CLAIMED_DAILY_QUEST + ID, false);
  OnChangeProgres(this);
}
