/*
 * Pauses the match to offer one random weapon and one random booster, each in return for a
 * rewarded video. Open picks both, stops game time and shows the halves that have something to
 * give. A click asks for the video, and the matching Take method hands over the item and hides its
 * half. The popup closes when no half is left or on skip, which may play a full-screen ad first.
 * videoPending blocks the three buttons while an ad is awaited, and CloseAndResume sets time
 * running again.
 */
#include "screens/offers/GameplayBoosterPackageGUIVesmar.h"

#include "characters/player/PlayerVesmar.h"
#include "match/controller/GamePlayControllerVesmar.h"
#include "match/map/MapAnalytics.h"
#include "platform/component_registry.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "progression/data/BoosterDataVesmar.h"
#include "progression/data/MapDataVesmar.h"
#include "progression/data/WeaponDataVesmar.h"
#include "progression/store/DataManagerVesmar.h"
#include "screens/offers/OfferCommon.h"
#include "services/AdManager.h"

HIDEOUT_COMPONENT(GameplayBoosterPackageGUIVesmar) { GameplayBoosterPackageGUIVesmar::RegisterFields(type); }

void GameplayBoosterPackageGUIVesmar::RegisterFields(ComponentType& type) {
  BaseGUI::RegisterFields(type);
  type.Field("weaponIcon", &GameplayBoosterPackageGUIVesmar::weaponIcon)
      .Field("weaponName", &GameplayBoosterPackageGUIVesmar::weaponName)
      .Field("boosterIcon", &GameplayBoosterPackageGUIVesmar::boosterIcon)
      .Field("boosterName", &GameplayBoosterPackageGUIVesmar::boosterName)
      .Field("weaponButton", &GameplayBoosterPackageGUIVesmar::weaponButton)
      .Field("boosterButton", &GameplayBoosterPackageGUIVesmar::boosterButton)
      .Field("skipButton", &GameplayBoosterPackageGUIVesmar::skipButton)
      .Field("weaponButtonParent", &GameplayBoosterPackageGUIVesmar::weaponButtonParent)
      .Field("boosterButtonParent", &GameplayBoosterPackageGUIVesmar::boosterButtonParent);
}

void GameplayBoosterPackageGUIVesmar::SetUp() {
  BaseGUI::SetUp();
  // Listeners are added here rather than in Open, so that opening the popup again does not stack
  // them.
  if (weaponButton) weaponButton->onClick.AddListener([this] { OnWeaponButtonClick(); });
  if (boosterButton) boosterButton->onClick.AddListener([this] { OnBoosterButtonClick(); });
  if (skipButton) skipButton->onClick.AddListener([this] { OnSkipButtonClick(); });
}

void GameplayBoosterPackageGUIVesmar::Open(const GUIParams& initParams, std::function<void()> finish) {
  DataManagerVesmar* store = DataManagerVesmar::Ins();
  curWeapon = store ? store->GetRandomSpawnSpecialWeaponData() : nullptr;
  // An ordinary weapon is offered only when the store has no special one to give.
  if (!curWeapon && store) curWeapon = store->GetRandomSpawnWeaponData();
  if (weaponIcon) offers::ShowPicture(weaponIcon, curWeapon ? curWeapon->Avatar : nullptr);
  if (weaponName) weaponName->SetText(curWeapon ? curWeapon->DisplayName : std::string());
  curBooster = store ? store->GetRandomBoosterData() : nullptr;
  if (boosterIcon) offers::ShowPicture(boosterIcon, curBooster ? curBooster->BoosterIcon : nullptr);
  if (boosterName) boosterName->SetText(curBooster ? curBooster->BoosterName : std::string());
  // An offer with nothing to give is not shown.
  if (weaponButtonParent) weaponButtonParent->SetActive(curWeapon != nullptr);
  // When both halves are hidden, skip is the one button left that closes the popup.
  if (boosterButtonParent) boosterButtonParent->SetActive(curBooster != nullptr);
  // A flag left true from an earlier opening would block all three buttons.
  videoPending = false;
  // Game time stands still until CloseAndResume, so anything that must move while the popup is
  // open has to run on real time.
  Time::SetTimeScale(0);
  // isWatchAds means that skipping costs no ad. It starts true in Sandbox and false in other
  // modes; when parameter 0 is missing, Normal is assumed.
  isWatchAds = GetGUIParam<GameplayModeNextbot>(initParams, 0, GameplayModeNextbot::Normal) == GameplayModeNextbot::Sandbox;
  BaseGUI::Open(initParams, std::move(finish));
}

void GameplayBoosterPackageGUIVesmar::OnWeaponButtonClick() {
  // Clicks are dropped while the popup is not open or an ad is pending. The curWeapon check also
  // guards the ID read just below.
  if (!isOpenning || videoPending || !curWeapon) return;
  MapAnalytics::Send("Booster_Package_GameplayPopup_Button",
                     {{"type", "weapon"}, {"item_id", curWeapon->ID}, {"map", offers::CurrentMapId()}});
  AdManager* ads = AdManager::Ins();
  // Without an ad manager the item is given at once, with no video.
  if (!ads) return TakeWeapon();
  // Set before the call because the callback might run inside it; set afterwards, the flag could
  // stay true and lock the buttons.
  videoPending = true;
  ads->ShowRewardedVideo("weapon_gameplaypopup", [this](bool earned) {
    videoPending = false;
    // A video that was not earned leaves the offer open for another try. If the popup closed in
    // the meantime, nothing is handed out.
    if (earned && isOpenning) TakeWeapon();
  });
}

void GameplayBoosterPackageGUIVesmar::OnBoosterButtonClick() {
  // TakeBooster dereferences curBooster without a check of its own, so this test has to come
  // before every path that leads there.
  if (!isOpenning || videoPending || !curBooster) return;
  MapAnalytics::Send("Booster_Package_GameplayPopup_Button",
                     {{"type", "booster"}, {"item_id", ToString(curBooster->Type)}, {"map", offers::CurrentMapId()}});
  AdManager* ads = AdManager::Ins();
  if (!ads) return TakeBooster();
  videoPending = true;
  ads->ShowRewardedVideo("booster_gameplaypopup", [this](bool earned) {
    videoPending = false;
    if (earned && isOpenning) TakeBooster();
  });
}

void GameplayBoosterPackageGUIVesmar::TakeWeapon() {
  GamePlayControllerVesmar* controller = GamePlayControllerVesmar::Ins();
  if (controller && controller->player) controller->player->CollectWeapon(curWeapon);
  if (controller) controller->isWatchRewardGameplay = true;
  if (weaponButtonParent) weaponButtonParent->SetActive(false);
  // Once a reward is taken, a later skip closes without the full-screen ad.
  isWatchAds = true;
  // With both halves on offer, taking the weapon leaves the booster's half active and the popup
  // open. If there was no booster, Open had already hidden that half and the popup closes here.
  if (!boosterButtonParent || !boosterButtonParent->ActiveSelf()) CloseAndResume();
}

void GameplayBoosterPackageGUIVesmar::TakeBooster() {
  GamePlayControllerVesmar* controller = GamePlayControllerVesmar::Ins();
  if (controller && controller->player) controller->player->CollectBooster(curBooster->Type);
  if (controller) controller->isWatchRewardGameplay = true;
  if (boosterButtonParent) boosterButtonParent->SetActive(false);
  isWatchAds = true;
  // The mirror of the test in TakeWeapon: whichever half is taken last closes the popup.
  if (!weaponButtonParent || !weaponButtonParent->ActiveSelf()) CloseAndResume();
}

void GameplayBoosterPackageGUIVesmar::OnSkipButtonClick() {
  if (!isOpenning || videoPending) return;
  MapAnalytics::Send("Booster_Package_GameplayPopup_Button", {{"type", "skip"}, {"map", offers::CurrentMapId()}});
  AdManager* ads = AdManager::Ins();
  // Skipping is free in Sandbox, after a reward or without an ad manager; otherwise the popup
  // closes only when the ad reports back.
  if (isWatchAds || !ads) return CloseAndResume();
  videoPending = true;
  ads->ShowFull("gameplay_popup", [this] {
    videoPending = false;
    CloseAndResume();
  });
}

void GameplayBoosterPackageGUIVesmar::CloseAndResume() {
  // A second call must not set the time scale to 1 again, since something else may have paused the
  // game after the popup closed.
  if (!isOpenning) return;
  Time::SetTimeScale(1);
  Close();
}
