#pragma once
// What the player reads from and writes to the progress store, in one place.
#include <cstdint>

class DailyQuestDataVesmar;

namespace PlayerProgressVesmar {
// The store's move-speed upgrade level (0 without a store).
int32_t MoveSpeedLevel();
// The store's look sensitivity, 0..1 (0 without a store).
float Sensitivity();
// Credits one step of a daily quest (nothing for a null quest or without a store).
void CreditQuest(DailyQuestDataVesmar* quest);
}  // namespace PlayerProgressVesmar
