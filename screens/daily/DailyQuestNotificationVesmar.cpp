/*
 * Shows a badge and runs its animation while the store reports a completed quest. Check reads the
 * state afresh and ignores which quest an event names; it runs at Start and then on each progress
 * or claim event, until OnDestroy removes both listeners.
 */
#include "screens/daily/DailyQuestNotificationVesmar.h"

#include "platform/component_registry.h"
#include "progression/data/DailyQuestDataVesmar.h"
#include "progression/store/DataManagerVesmar.h"
#include "runtime/ui_anim/ClockWiseAnimation.h"

HIDEOUT_COMPONENT(DailyQuestNotificationVesmar) { DailyQuestNotificationVesmar::RegisterFields(type); }

void DailyQuestNotificationVesmar::RegisterFields(ComponentType& type) {
  type.Field("notiAnim", &DailyQuestNotificationVesmar::notiAnim);
  type.Field("tick", &DailyQuestNotificationVesmar::tick);
}

void DailyQuestNotificationVesmar::Start() {
  Check();
  progressToken = DailyQuestDataVesmar::OnChangeProgres.Add([this](DailyQuestDataVesmar*) { Check(); });
  claimToken = DailyQuestDataVesmar::OnClaim.Add([this](DailyQuestDataVesmar*) { Check(); });
}

void DailyQuestNotificationVesmar::OnDestroy() {
  if (progressToken) DailyQuestDataVesmar::OnChangeProgres.Remove(progressToken);
  if (claimToken) DailyQuestDataVesmar::OnClaim.Remove(claimToken);
  progressToken = claimToken = 0;
}

void DailyQuestNotificationVesmar::Check() {
  DataManagerVesmar* store = DataManagerVesmar::Ins();
  // Without a store nothing counts as waiting, so the badge is hidden.
  const bool waiting = store && store->HasCompletedQuest();
  if (tick) tick->SetActive(waiting);
  if (!notiAnim) return;
  if (waiting) {
    // Check runs on every event, so an animation already playing is left alone instead of being
    // played again.
    if (!notiAnim->IsPlaying()) notiAnim->Play();
  } else {
    notiAnim->Stop();
  }
}
