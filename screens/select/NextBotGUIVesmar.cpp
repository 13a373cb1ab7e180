/*
 * Offers a bonus match in return for a rewarded video. Open shrinks the no-thanks button to
 * nothing and schedules its growth, while the play button starts the video and, once it is earned,
 * OnPlay credits the quest, hides the screens and starts the match. The videoPending flag blocks
 * both buttons while the video runs. Close ends the tweens, which all have this screen as their
 * target.
 */
#include "screens/select/NextBotGUIVesmar.h"

#include "match/controller/GamePlayControllerVesmar.h"
#include "platform/component_registry.h"
#include "platform/time.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "progression/data/DataAssets.h"
#include "progression/data/DailyQuestDataVesmar.h"
#include "progression/store/DataManagerVesmar.h"
#include "screens/framework/GUIController.h"
#include "services/AdManager.h"

HIDEOUT_COMPONENT(NextBotGUIVesmar) { NextBotGUIVesmar::RegisterFields(type); }

void NextBotGUIVesmar::RegisterFields(ComponentType& type) {
  BaseGUI::RegisterFields(type);
  // The name "playQuest" is bound to the path string; the member called playQuest is the quest
  // object that OnPlay loads from it.
  type.Field("noThanksButton", &NextBotGUIVesmar::noThanksButton)
      .Field("playButton", &NextBotGUIVesmar::playButton)
      .Field("noThanksButtonParent", &NextBotGUIVesmar::noThanksButtonParent)
      .Field("timeWaitShowNoThanks", &NextBotGUIVesmar::timeWaitShowNoThanks)
      .Field("playQuest", &NextBotGUIVesmar::playQuestPath);
}

void NextBotGUIVesmar::SetUp() {
  BaseGUI::SetUp();
  if (noThanksButton) noThanksButton->onClick.AddListener([this] { OnClickNoThanksButton(); });
  if (playButton) playButton->onClick.AddListener([this] { OnClickPlayButton(); });
}

void NextBotGUIVesmar::Open(const GUIParams& initParams, std::function<void()> finish) {
  const bool wasOpen = isOpenning;
  BaseGUI::Open(initParams, std::move(finish));
  if (wasOpen) return;
  videoPending = false;
  if (!noThanksButtonParent) return;
  noThanksButtonParent->SetLocalScale(Vector3(0.0f));
  // Real time is used, so the button still appears when the game's time scale is zero.
  Tweens::DelayedCall(timeWaitShowNoThanks, [this] { ShowNoThanksButton(); }).SetUpdate(true).SetTarget(this);
}

void NextBotGUIVesmar::ShowNoThanksButton() {
  if (!noThanksButtonParent) return;
  Transform* t = noThanksButtonParent;
  Tweens::To([t] { return t->LocalScale(); }, [t](Vector3 s) { t->SetLocalScale(s); }, Vector3(1.0f), SCALE_SECONDS)
      .SetUpdate(true)
      .SetTarget(this);
}

// The scale test covers both the delay and the first half of the growth: at scale 0.4 a press is
// ignored, at 0.6 it closes the offer.
void NextBotGUIVesmar::OnClickNoThanksButton() {
  // Not before it has popped in.
  if (!isOpenning || videoPending || (noThanksButtonParent && noThanksButtonParent->LocalScale().x < 0.5f)) return;
  if (GUIController* screens = GUIController::Ins()) screens->HideGUI(gameObject->name);
  else Close();
}

void NextBotGUIVesmar::OnClickPlayButton() {
  if (!isOpenning || videoPending) return;
  AdManager* ads = AdManager::Ins();
  // Without an ad manager the match is given without a video.
  if (!ads) return OnPlay();
  videoPending = true;
  ads->ShowRewardedVideo("bonus_level", [this](bool earned) {
    // Cleared whatever the outcome, so after an unearned video both buttons work again. An earned
    // video starts the match only if the screen is still open.
    videoPending = false;
    if (earned && isOpenning) OnPlay();
  });
}

void NextBotGUIVesmar::OnPlay() {
  // The quest is loaded once and then kept. It gains its point as the match starts, whatever the
  // match's result; with no path or a failed load the match starts all the same.
  if (!playQuest && !playQuestPath.empty()) playQuest = DataAssets::Load<DailyQuestDataVesmar>(playQuestPath);
  if (playQuest) playQuest->AddProgress(1);
  GUIController* screens = GUIController::Ins();
  if (screens) {
    screens->HideGUI(gameObject->name);
    screens->HideGUI(GUINamesVesmar::Home);
  } else {
    Close();
  }
  DataManagerVesmar* store = DataManagerVesmar::Ins();
  if (GamePlayControllerVesmar* controller = GamePlayControllerVesmar::Ins())
    controller->ChooseHiderRole(store ? store->GetRandomWeaponData(false) : nullptr, GameModeNextBot::NextBot);
}

void NextBotGUIVesmar::Close(std::function<void()> finish) {
  const bool wasOpen = isOpenning;
  // Stops a waiting or running pop-in, which would otherwise go on scaling the button after the
  // close.
  Tweens::Kill(this);
  BaseGUI::Close(std::move(finish));
  // Only a close of an open screen restores normal speed, so a repeated close leaves the time
  // scale alone.
  if (wasOpen) Time::SetTimeScale(1);
}
