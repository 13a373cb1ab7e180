/*
 * Runs the lose screen: a timed revive offer first, or the way home at once if no revive is
 * offered. isGiveUp tells whether the offer is over and leaving tells whether a button has already
 * led away, and the click handlers check these before acting. Open freezes game time and Close
 * releases it, so each way out goes through CloseSelf. Ads are optional: where none is available,
 * each button performs its action directly.
 */
#include "screens/result/LoseGUIVesmar.h"

#include <cmath>
#include <string>

#include "match/controller/GamePlayControllerVesmar.h"
#include "platform/component_registry.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "progression/data/MapDataVesmar.h"
#include "screens/framework/GUIController.h"
#include "screens/framework/GUINamesVesmar.h"
#include "screens/framework/UiTweens.h"
#include "screens/home/HomeMissionControllerVesmar.h"
#include "screens/framework/ScreenAds.h"

HIDEOUT_COMPONENT(LoseGUIVesmar) { LoseGUIVesmar::RegisterFields(type); }

void LoseGUIVesmar::RegisterFields(ComponentType& type) {
  using C = LoseGUIVesmar;
  BaseGUI::RegisterFields(type);
  type.Field("timeWaitRevive", &C::timeWaitRevive);
  type.Field("progressImage", &C::progressImage);
  type.Field("countDownTime", &C::countDownTime);
  type.Field("reviveButton", &C::reviveButton);
  type.Field("homeButton", &C::homeButton);
  type.Field("respawnButton", &C::respawnButton);
  type.Field("noThanksButton", &C::noThanksButton);
  type.Field("reviveButtonParent", &C::reviveButtonParent);
  type.Field("homeButtonParent", &C::homeButtonParent);
  type.Field("missionController", &C::missionController);
}

namespace {
GamePlayControllerVesmar* Controller() { return GamePlayControllerVesmar::Ins(); }

void GoHome() {
  if (GamePlayControllerVesmar* controller = Controller()) controller->QuitGame(false);
  if (GUIController* gui = GUIController::Ins()) gui->ShowGUI(GUINamesVesmar::Home);
}
}  // namespace

void LoseGUIVesmar::SetUp() {
  BaseGUI::SetUp();
  if (reviveButton) reviveButton->onClick.AddListener([this] { OnClickReviveButton(); });
  if (homeButton) homeButton->onClick.AddListener([this] { OnClickHomeButton(); });
  if (respawnButton) respawnButton->onClick.AddListener([this] { OnClickRespawnButton(); });
  if (noThanksButton) noThanksButton->onClick.AddListener([this] { OnClickNoThanksButton(); });
}

void LoseGUIVesmar::Open(const GUIParams& initParams, std::function<void()> finish) {
  // BaseGUI::Open runs even for a repeated opening, but the rest is skipped, so a running
  // countdown and the leaving flag are not reset.
  const bool wasOpen = isOpenning;
  BaseGUI::Open(initParams, std::move(finish));
  if (wasOpen) return;
  leaving = false;
  // Parameter 0 says whether a revive is offered. The two button groups exclude each other: one
  // starts at scale 1, the other at 0, and giving up swaps them.
  if (GetGUIParam<bool>(initParams, 0, false)) {
    SetScale(homeButtonParent, 0);
    SetScale(reviveButtonParent, 1);
    isGiveUp = false;
    StartCountDown();
  } else {
    SetScale(homeButtonParent, 1);
    SetScale(reviveButtonParent, 0);
    isGiveUp = true;
  }
  GamePlayControllerVesmar* controller = Controller();
  if (respawnButton)
    respawnButton->gameObject->SetActive(controller && controller->CurGameplayMode() == GameplayModeNextbot::Sandbox);
  FillMissionRows(missionController, GetGUIParam<MapDataVesmar*>(initParams, 1, nullptr));
  Time::SetTimeScale(0);
}

void LoseGUIVesmar::StartCountDown() {
  if (progressImage) progressImage->SetFillAmount(1);
  if (currentTween.IsActive()) currentTween.Kill();
  // The floor keeps the division by total below valid when the wait is set to zero or less.
  const float total = timeWaitRevive > 0 ? timeWaitRevive : 0.001f;
  Image* fill = progressImage;
  Text* label = countDownTime;
  // Runs from total down to 0 in total seconds, so the value is the time left. With 5 s, a value
  // of 3.6 shows "4" and fills 0.72 of the image. SetUpdate(true) is needed because the time scale
  // is 0 while the screen is open.
  currentTween = Tweens::Virtual(total, 0, total,
                                 [fill, label, total](float value) {
                                   if (label) label->SetText(std::to_string(static_cast<int>(std::nearbyint(value))));
                                   if (fill) fill->SetFillAmount(value / total);
                                 })
                     .SetEase(Ease::Linear)
                     .SetUpdate(true)
                     .SetTarget(transform)
                     .OnComplete([this] { OnGiveUpRevive(); });
}

// Reached when the countdown runs out or by the no-thanks button. The kill matters for the button,
// as the countdown would otherwise finish later and run this again.
void LoseGUIVesmar::OnGiveUpRevive() {
  isGiveUp = true;
  if (currentTween.IsActive()) currentTween.Kill();
  if (reviveButtonParent) ScaleTo(reviveButtonParent, 0, 0.5f, Ease::InBack);
  if (homeButtonParent) ScaleTo(homeButtonParent, 1, 0.5f, Ease::OutBack);
}

void LoseGUIVesmar::OnClickNoThanksButton() {
  if (!isGiveUp) OnGiveUpRevive();
}

void LoseGUIVesmar::CloseSelf() {
  if (GUIController* gui = GUIController::Ins()) gui->HideGUI(gameObject->name);
  else Close();
}

void LoseGUIVesmar::OnClickReviveButton() {
  if (isGiveUp || leaving || !isOpenning) return;
  // Shared by the paths with and without a video. leaving is set here and not at the click, so an
  // unfinished video leaves the offer usable, and if several answers arrive only the first
  // revives.
  auto revive = [this] {
    if (leaving) return;
    leaving = true;
    if (GamePlayControllerVesmar* controller = Controller()) controller->Revive();
    CloseSelf();
  };
  if (!ScreenAds::Available()) {
    revive();
    return;
  }
  ScreenAds::ShowRewardedVideo("revive", [this, revive](bool watched) {
    // The countdown may have run out while the video played; a watched video still revives.
    if (!watched || leaving || !isOpenning) return;
    if (GamePlayControllerVesmar* controller = Controller()) controller->OnGameplayShowAds("revive");
    revive();
  });
}

void LoseGUIVesmar::OnClickHomeButton() {
  if (leaving || !isOpenning) return;
  leaving = true;
  GamePlayControllerVesmar* controller = Controller();
  // Read before the screen closes. A reviveTime above 0 skips the interstitial on the way home.
  const bool revived = controller && controller->reviveTime > 0;
  CloseSelf();
  // GoHome is a free function and captures nothing, so the ad's callback does not depend on this
  // screen, which is already closed.
  if (!revived && ScreenAds::Available()) ScreenAds::ShowFull("lose", [] { GoHome(); });
  else GoHome();
}

void LoseGUIVesmar::OnClickRespawnButton() {
  if (leaving || !isOpenning) return;
  leaving = true;
  // Unlike the way home, the screen stays open until the ad has ended; leaving already blocks the
  // other buttons meanwhile.
  auto respawn = [this] {
    CloseSelf();
    if (GamePlayControllerVesmar* controller = Controller()) controller->Respawn();
  };
  if (ScreenAds::Available()) ScreenAds::ShowFull("lose", respawn);
  else respawn();
}

void LoseGUIVesmar::Close(std::function<void()> finish) {
  // Closing a screen that was not open must not set the time scale to 1, since another popup may
  // be holding the match still.
  const bool wasOpen = isOpenning;
  BaseGUI::Close(std::move(finish));
  // Otherwise the countdown could complete after the close and call OnGiveUpRevive.
  if (currentTween.IsActive()) currentTween.Kill();
  if (!wasOpen) return;
  Time::SetTimeScale(1);
  if (GamePlayControllerVesmar* controller = Controller()) controller->StopWinLoseSFX();
}
