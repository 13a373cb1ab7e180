/*
 * Pauses the match, counts down on real time and then shows an interstitial, after which play
 * resumes. Open freezes the time scale and starts the CountDown sequence, and CountDown hands over
 * to Finish once the ad has ended or at once when there is no ad service. Finish undoes what Open
 * did: time scale, screen, then the controller's pause.
 */
#include "screens/offers/GameplayPopupControllerVesmar.h"

#include "match/controller/GamePlayControllerVesmar.h"
#include "platform/component_registry.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "services/AdManager.h"

HIDEOUT_COMPONENT(GameplayPopupControllerVesmar) { GameplayPopupControllerVesmar::RegisterFields(type); }

void GameplayPopupControllerVesmar::RegisterFields(ComponentType& type) {
  BaseGUI::RegisterFields(type);
  type.Field("popupText", &GameplayPopupControllerVesmar::popupText)
      .Field("countDownText", &GameplayPopupControllerVesmar::countDownText);
}

void GameplayPopupControllerVesmar::Open(const GUIParams& initParams, std::function<void()> finish) {
  // A repeated Open is dropped whole, its finish callback included, so a running count-down is not
  // restarted.
  if (isOpenning) return;
  BaseGUI::Open(initParams, std::move(finish));
  if (GamePlayControllerVesmar* controller = GamePlayControllerVesmar::Ins()) controller->OnPause();
  const int left = GetGUIParam<int>(initParams, 0, 0);
  const bool seekers = GetGUIParam<int>(initParams, 1, 0) == 1;
  if (popupText)
    popupText->SetText("Congratulation you only need to defeat <color=#FFCD00>" + std::to_string(left) +
                       (seekers ? "</color> Nextbot to complete mission" : "</color> Human to complete mission"));
  Time::SetTimeScale(0);
  StopSequence(countDownIE);
  countDownIE = StartSequence(CountDown());
}

Sequence GameplayPopupControllerVesmar::CountDown() {
  // Writes 3, 2, 1 and 0 but waits only after the first three, so the ad follows the 0 without
  // another second's delay.
  for (int value = COUNT_DOWN; value >= 0; --value) {
    if (countDownText) countDownText->SetText("Ads after <color=#0CC307>" + std::to_string(value) + "</color>");
    if (value > 0) co_await WaitForSecondsRealtime(1.0f);
  }
  countDownIE = 0;
  if (AdManager* ads = AdManager::Ins()) {
    ads->ShowFull("gameplay_popup", [this] {
      if (GamePlayControllerVesmar* controller = GamePlayControllerVesmar::Ins())
        controller->OnGameplayShowAds("gameplay_popup");
      Finish();
    });
  } else {
    Finish();
  }
}

void GameplayPopupControllerVesmar::Finish() {
  Time::SetTimeScale(1);
  Close();
  if (GamePlayControllerVesmar* controller = GamePlayControllerVesmar::Ins()) controller->OnUnPause();
}
