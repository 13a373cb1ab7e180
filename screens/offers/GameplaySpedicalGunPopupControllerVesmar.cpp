/*
 * Offers one weapon for a rewarded video while the match is paused. Open keeps the weapon record
 * and the giving action, and both buttons end in Finish, which runs that action only for a watched
 * video or when no ad service exists. The videoPending flag links the click handlers with the ad's
 * answer, so neither button acts while a video is awaited.
 */
#include "screens/offers/GameplaySpedicalGunPopupControllerVesmar.h"

#include "match/controller/GamePlayControllerVesmar.h"
#include "match/map/MapAnalytics.h"
#include "platform/component_registry.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "progression/data/WeaponDataVesmar.h"
#include "screens/offers/OfferCommon.h"
#include "services/AdManager.h"

HIDEOUT_COMPONENT(GameplaySpedicalGunPopupControllerVesmar) {
  GameplaySpedicalGunPopupControllerVesmar::RegisterFields(type);
}

void GameplaySpedicalGunPopupControllerVesmar::RegisterFields(ComponentType& type) {
  BaseGUI::RegisterFields(type);
  type.Field("popupText", &GameplaySpedicalGunPopupControllerVesmar::popupText)
      .Field("weaponIcon", &GameplaySpedicalGunPopupControllerVesmar::weaponIcon)
      .Field("videoButton", &GameplaySpedicalGunPopupControllerVesmar::videoButton)
      .Field("skipButton", &GameplaySpedicalGunPopupControllerVesmar::skipButton)
      .Field("skipParrent", &GameplaySpedicalGunPopupControllerVesmar::skipParrent);
}

void GameplaySpedicalGunPopupControllerVesmar::SetUp() {
  BaseGUI::SetUp();
  if (videoButton) videoButton->onClick.AddListener([this] { OnVideoButtonClick(); });
  if (skipButton) skipButton->onClick.AddListener([this] { OnSkipButtonClick(); });
}

void GameplaySpedicalGunPopupControllerVesmar::Open(const GUIParams& initParams, std::function<void()> finish) {
  if (isOpenning) return;
  BaseGUI::Open(initParams, std::move(finish));
  if (GamePlayControllerVesmar* controller = GamePlayControllerVesmar::Ins()) controller->OnPause();
  // The record may be null: the name stays empty, the picture is hidden and the analytics events
  // carry an empty item ID.
  curData = GetGUIParam<WeaponDataVesmar*>(initParams, 0, nullptr);
  const std::string name = curData ? curData->DisplayName : std::string();
  if (popupText) popupText->SetText("Watch Video Ads To Try <color=#FFCD00>" + name + "</color>");
  offers::ShowPicture(weaponIcon, curData ? curData->Avatar : nullptr);
  onComplete = GetGUIParam<std::function<void()>>(initParams, 1, {});
  videoPending = false;
  Time::SetTimeScale(0);
  // A tween left from an earlier opening would go on writing the scale that is set to zero below.
  skipTween.Kill();
  if (skipParrent) {
    Transform* holder = skipParrent;
    holder->SetLocalScale(Vector3(0.0f));
    // SetUpdate(true) runs the tween on unscaled time; with the time scale at 0 the skip button
    // would otherwise never appear. It starts after 1.5 s and reaches full size at 2 s.
    skipTween = Tweens::To([holder] { return holder->LocalScale(); }, [holder](Vector3 s) { holder->SetLocalScale(s); },
                           Vector3(1.0f), SKIP_GROW)
                    .SetDelay(SKIP_DELAY)
                    .SetUpdate(true)
                    .SetTarget(this);
  }
}

void GameplaySpedicalGunPopupControllerVesmar::OnVideoButtonClick() {
  if (!isOpenning || videoPending) return;
  MapAnalytics::Send("Special_Weapon_Popup_Button", {{"type", "watch"},
                                                      {"item_id", curData ? curData->ID : std::string()},
                                                      {"map", offers::CurrentMapId()}});
  AdManager* ads = AdManager::Ins();
  // With no ad service there is no video to wait for, so the weapon is given straight away.
  if (!ads) return Finish(true);
  // Set before the request, so an answer that arrives during the call still leaves the flag
  // cleared.
  videoPending = true;
  // A video not watched to the end leaves the popup open with its buttons.
  ads->ShowRewardedVideo("special_gun", [this](bool earned) {
    videoPending = false;
    // The popup may have been closed while the video played; a late answer must not run Finish on
    // a closed screen.
    if (earned && isOpenning) Finish(true);
  });
}

void GameplaySpedicalGunPopupControllerVesmar::OnSkipButtonClick() {
  // Until it has grown in, the skip button has no size and cannot be pressed.
  if (!isOpenning || videoPending || (skipParrent && skipParrent->LocalScale().x <= 0.001f)) return;
  MapAnalytics::Send("Special_Weapon_Popup_Button", {{"type", "cancel"},
                                                      {"item_id", curData ? curData->ID : std::string()},
                                                      {"map", offers::CurrentMapId()}});
  Finish(false);
}

// Moves the action out and clears the member before calling it, so a second Finish before the next
// Open has nothing left to give. The action runs while the time scale is still 0, ahead of the
// close and the unpause.
void GameplaySpedicalGunPopupControllerVesmar::Finish(bool give) {
  std::function<void()> give_ = give ? std::move(onComplete) : std::function<void()>{};
  onComplete = {};
  skipTween.Kill();
  if (give_) give_();
  Time::SetTimeScale(1);
  Close();
  if (GamePlayControllerVesmar* controller = GamePlayControllerVesmar::Ins()) controller->OnUnPause();
}
