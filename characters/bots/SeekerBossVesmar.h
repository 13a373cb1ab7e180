#pragma once
// A seeker with a boss health read-out; its death wins the match for the Hiders.
#include <functional>
#include <string>

#include "characters/bots/BotSeekerVesmar.h"

class DailyQuestDataVesmar;

class SeekerBossVesmar : public BotSeekerVesmar {
 public:
  // (current, total) health; the in-match boss bar subscribes.
  static inline std::function<void(int32_t, int32_t)> UpdateBossHP;

  // Gains 1 when the player kills the boss; authored by the quest's ID (killQuestId) and found
  // in the store's daily quests on set-up when not set directly.
  DailyQuestDataVesmar* killQuest = nullptr;
  std::string killQuestId;

  void SetData(CharacterDataVesmar* data, bool canOpenDoor, bool isMainAvatar) override;
  void UpdateHP(float curHP) override;
  void BeKilled(CharacterVesmar* agent) override;

  static void RegisterFields(class ComponentType& type);
};
