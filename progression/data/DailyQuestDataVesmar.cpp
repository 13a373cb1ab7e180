#include "progression/data/DailyQuestDataVesmar.h"

#include <algorithm>

#include "platform/preferences.h"
#include "runtime/prefs/prefs_extension.h"

int32_t DailyQuestDataVesmar::GetProgress() const {
  int32_t stored = Preferences().GetInt(DAILY_QUEST_PROGRESS + ID, 0);
  return std::clamp(stored, 0, std::max(0, TotalProgress));
}

void DailyQuestDataVesmar::SetProgress(int32_t value) {
  const bool wasComplete = IsCompleted();
  Preferences().SetInt(DAILY_QUEST_PROGRESS + ID, std::clamp(value, 0, std::max(0, TotalProgress)));
  OnChangeProgres(this);
  if (!wasComplete && IsCompleted())
    for (auto* other : completeOtherQuests)
      if (other && other != this) other->AddProgress(1);
}

void DailyQuestDataVesmar::AddProgress(int32_t amount) { SetProgress(GetProgress() + amount); }

bool DailyQuestDataVesmar::IsCompleted() const { return TotalProgress > 0 && GetProgress() >= TotalProgress; }

bool DailyQuestDataVesmar::IsClaimed() const {
  return PlayerPrefsExtension::GetBool(IS_CLAIMED_DAILY_QUEST + ID, false);
}

void DailyQuestDataVesmar::Claim() {
  PlayerPrefsExtension::SetBool(IS_CLAIMED_DAILY_QUEST + ID, true);
  OnClaim(this);
}

void DailyQuestDataVesmar::ResetQuest() {
  Preferences().SetInt(DAILY_QUEST_PROGRESS + ID, 0);
  PlayerPrefsExtension::SetBool(IS_CLAIMED_DAILY_QUEST + ID, false);
}
