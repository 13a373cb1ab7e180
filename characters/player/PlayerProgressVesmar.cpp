#include "characters/player/PlayerProgressVesmar.h"

#ifdef HIDEOUT_HAS_STORE
#include "progression/data/DailyQuestDataVesmar.h"
#include "progression/store/DataManagerVesmar.h"
#endif

namespace PlayerProgressVesmar {
int32_t MoveSpeedLevel() {
#ifdef HIDEOUT_HAS_STORE
  if (auto* store = DataManagerVesmar::Ins()) return store->MoveSpeedLevel();
#endif
  return 0;
}

float Sensitivity() {
#ifdef HIDEOUT_HAS_STORE
  if (auto* store = DataManagerVesmar::Ins()) return store->Sensitivity();
#endif
  return 0;
}

void CreditQuest(DailyQuestDataVesmar* quest) {
  if (!quest) return;
#ifdef HIDEOUT_HAS_STORE
  // A quest at its goal takes no more progress (and does not credit the quests it completes
  // a second time).
  if (quest->GetProgress() < quest->TotalProgress) quest->AddProgress(1);
#endif
}
}  // namespace PlayerProgressVesmar
