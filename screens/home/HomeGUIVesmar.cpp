/*
 * Runs the home screen: SetUp binds the buttons and subscribes to key and camera events, Open
 * refreshes the map buttons, selects the first map and starts the home camera, and Close stops the
 * camera and its fade. The selected map is the central state: it decides which play controls show
 * and which level is loaded. Matches start through OnPlayButtonClick, which the role and video
 * buttons also end in. Balances and levels live in the store, and the store and match controller
 * are looked up at each use and may be null.
 */
#include "screens/home/HomeGUIVesmar.h"

#include <algorithm>
#include <string>

#include "match/controller/GamePlayControllerVesmar.h"
#include "platform/component_registry.h"
#include "platform/log.h"
#include "platform/ui_particles.h"
#include "progression/data/ListDataVesmar.h"
#include "progression/data/MapDataVesmar.h"
#include "progression/store/DataManagerVesmar.h"
#include "runtime/audio/AudioManager.h"
#include "screens/framework/GUIController.h"
#include "screens/framework/GUINamesVesmar.h"
#include "screens/home/HomeMissionControllerVesmar.h"
#include "screens/home/MapButtonControllerVesmar.h"
#include "screens/framework/ScreenAds.h"
#include "services/AdManager.h"
#include "services/LogEventManager.h"
#include "services/RemoteConfigManager.h"

HIDEOUT_COMPONENT(HomeGUIVesmar) { HomeGUIVesmar::RegisterFields(type); }

void HomeGUIVesmar::RegisterFields(ComponentType& type) {
  using C = HomeGUIVesmar;
  BaseGUI::RegisterFields(type);
  type.Field("spinButton", &C::spinButton);
  type.Field("settingButton", &C::settingButton);
  type.Field("shopButton", &C::shopButton);
  type.Field("dailyRewardButton", &C::dailyRewardButton);
  type.Field("dailyQuestButton", &C::dailyQuestButton);
  type.Field("rateButton", &C::rateButton);
  type.Field("playButton", &C::playButton);
  type.Field("rewardPlayButton", &C::rewardPlayButton);
  type.Field("roleButton", &C::roleButton);
  type.Field("spinNoti", &C::spinNoti);
  type.Field("shopEffect", &C::shopEffect);
  type.Field("dailyRewardNoti", &C::dailyRewardNoti);
  type.Field("mapButtonTemplate", &C::mapButtonTemplate);
  type.Field("mapButtonParent", &C::mapButtonParent);
  type.Field("missionController", &C::missionController);
  type.Field("lockedHint", &C::lockedHint);
  type.Field("blackBG", &C::blackBG);
  type.Field("testAds", &C::testAds);
  type.Field("addCoinButton", &C::addCoinButton);
  type.Field("upgradeMoveSpeedButton", &C::upgradeMoveSpeedButton);
  type.Field("upgradeAttackSpeedButton", &C::upgradeAttackSpeedButton);
  type.Field("keyIcons", &C::keyIcons);
  type.Field("keySprites", &C::keySprites);
}

namespace {
// Remote-configuration position: false hides the banner during matches.
constexpr size_t REMOTE_BANNER_IN_MATCH = 3;
constexpr int32_t HOME_VIDEO_COINS = 1000;

DataManagerVesmar* Store() { return DataManagerVesmar::Ins(); }
GamePlayControllerVesmar* Controller() { return GamePlayControllerVesmar::Ins(); }

// Accepts null because some buttons are optional on a layout.
void Bind(Button* button, std::function<void()> handler) {
  if (button) button->onClick.AddListener(std::move(handler));
}
void SetShown(GameObject* go, bool shown) {
  if (go) go->SetActive(shown);
}
void SetShown(Button* button, bool shown) {
  if (button) button->gameObject->SetActive(shown);
}
// The choice of overload changes the order of events: without parameters the controller logs and
// sends its event before opening the screen, with parameters it sends the event afterwards.
void ShowScreen(const char* name, const GUIParams& params = {}) {
  GUIController* gui = GUIController::Ins();
  if (!gui) return;
  if (params.empty()) gui->ShowGUI(name);
  else gui->ShowGUI(name, params);
}
}  // namespace

void HomeGUIVesmar::SetUp() {
  BaseGUI::SetUp();
  instance = this;
  Bind(spinButton, [this] { OnClickSpinButton(); });
  Bind(settingButton, [this] { OnClickSettingButton(); });
  Bind(shopButton, [this] { OnClickShopButton(); });
  Bind(dailyRewardButton, [this] { OnClickDailyRewardButton(); });
  Bind(dailyQuestButton, [this] { OnClickDailyQuestButton(); });
  Bind(playButton, [this] { OnPlayButtonClick(); });
  Bind(rewardPlayButton, [this] { OnRewardPlayButtonClick(); });
  Bind(roleButton, [this] { OnRoleButtonClick(); });
  Bind(rateButton, [this] { OnRateButtonClick(); });
  Bind(testAds, [this] { TestAds(); });
  Bind(addCoinButton, [this] { OnAddCoinButtonClick(); });
  Bind(upgradeMoveSpeedButton, [this] { OnUpgradeMoveSpeedVideoButtonClick(); });
  Bind(upgradeAttackSpeedButton, [this] { OnUpgradeAttackSpeedCoinButtonClick(); });
  // When the store or the controller is absent, its token stays 0 and OnDestroy has nothing to
  // remove.
  if (DataManagerVesmar* store = Store()) {
    keyToken = store->OnKeyChange.Add([this] { OnKeyNumChange(); });
    // The event reports only later changes, so the icons are filled once by hand.
    OnKeyNumChange();
  }
  if (GamePlayControllerVesmar* controller = Controller())
    cameraToken = controller->OnCameraPathComplete.Add([this] { OnCameraEndMove(); });
}

void HomeGUIVesmar::OnDestroy() {
  homeCamTween.Kill();
  if (DataManagerVesmar* store = Store(); store && keyToken) store->OnKeyChange.Remove(keyToken);
  if (GamePlayControllerVesmar* controller = Controller(); controller && cameraToken)
    controller->OnCameraPathComplete.Remove(cameraToken);
  // Another instance may have set the pointer in its own SetUp; only the current holder clears it.
  if (instance == this) instance = nullptr;
}

// Makes one button for each non-null map, in list order. Until the level data is loaded it returns
// with mapButtons still empty, which makes the next Open try again.
void HomeGUIVesmar::BuildMapButtons() {
  DataManagerVesmar* store = Store();
  ListMapDataVesmar* maps = store && store->IsLoadedLevelData ? store->GetListMapData() : nullptr;
  if (!maps) return;
  for (MapDataVesmar* map : maps->Datas) {
    if (!map) continue;
    GameObject* go = GetWorld().Instantiate(mapButtonTemplate, mapButtonParent);
    MapButtonControllerVesmar* button = go ? go->GetComponent<MapButtonControllerVesmar>() : nullptr;
    if (!button) {
      // The copy is useless without the component, and further copies of the same template would
      // lack it too, so the loop ends after one error.
      if (go) GetWorld().Destroy(go);
      Log::Error("[Home] the map button template has no MapButtonControllerVesmar");
      return;
    }
    go->name = "Map_" + map->ID;
    button->Setup(map, [this](MapButtonControllerVesmar* b) { OnMapButtonClick(b); });
    mapButtons.push_back(button);
  }
}

void HomeGUIVesmar::Open(const GUIParams& initParams, std::function<void()> finish) {
  // An opening screen that is already open keeps its selection and camera as they are; `finish` is
  // not called in that case.
  if (isOpenning) return;
  BaseGUI::Open(initParams, std::move(finish));
  // OnMapButtonClick returns early for the map already selected, so without this reset reopening
  // would not refresh the play controls and missions.
  currentSelectedMap = nullptr;
  if (blackBG) blackBG->SetColor(Color(0, 0, 0, 0));
  if (mapButtons.empty()) BuildMapButtons();
  else
    for (MapButtonControllerVesmar* b : mapButtons) b->UpdateButton();
  GamePlayControllerVesmar* controller = Controller();
  if (shopEffect) {
    if (controller && controller->isWin) shopEffect->Stop();
    else shopEffect->Play();
  }
  if (!mapButtons.empty()) {
    // Marked here because OnMapButtonClick only unmarks the previous button and does not mark the
    // new one.
    mapButtons.front()->UpdateSelect(true);
    OnMapButtonClick(mapButtons.front());
  }
  if (AudioManager* audio = AudioManager::Ins()) audio->ChangeBGMusic(bgAudioClip);
  if (controller) controller->RunCamera();
  DataManagerVesmar* store = Store();
  // These two markers are worked out at each opening, while the key icons also follow OnKeyChange.
  SetShown(dailyRewardNoti, store && store->CanRewardDaily());
  SetShown(spinNoti, store && store->TimeSpinLeft() <= 0);
  OnKeyNumChange();
}

void HomeGUIVesmar::Close(std::function<void()> finish) {
  BaseGUI::Close(std::move(finish));
  // The fade sequence holds a callback that runs the home camera again; left alive, it could
  // restart the camera after the screen has closed. Killing it can leave the black image half
  // faded, hence the alpha reset that follows.
  homeCamTween.Kill();
  if (blackBG) blackBG->SetAlpha(0);
  if (GamePlayControllerVesmar* controller = Controller()) controller->StopCamera();
}

void HomeGUIVesmar::CloseSelf() {
  if (GUIController* gui = GUIController::Ins()) gui->HideGUI(gameObject->name);
  else Close();
}

MapDataVesmar* HomeGUIVesmar::SelectedMap() const { return currentSelectedMap ? currentSelectedMap->MapData() : nullptr; }

// An unlocked map gets Play, the role button and its missions; a locked one gets the video button
// and the hint, with null passed for the mission rows. Clicking the selected map again does
// nothing.
void HomeGUIVesmar::OnMapButtonClick(MapButtonControllerVesmar* button) {
  if (!button) return;
  if (currentSelectedMap == button) return;
  if (currentSelectedMap) currentSelectedMap->UpdateSelect(false);
  currentSelectedMap = button;
  const bool unlocked = button->IsUnlocked();
  SetShown(playButton, unlocked);
  SetShown(rewardPlayButton, !unlocked);
  SetShown(roleButton, unlocked);
  SetShown(lockedHint, !unlocked);
  FillMissionRows(missionController, unlocked ? button->MapData() : nullptr);
}

// Does not test whether the map is unlocked: OnMapButtonClick hides Play for a locked map, and the
// video path calls this for one on purpose.
void HomeGUIVesmar::OnPlayButtonClick() {
  MapDataVesmar* map = SelectedMap();
  if (!map) return;
  CloseSelf();
  if (GamePlayControllerVesmar* controller = Controller()) controller->LoadLevel(map, false, false);
  if (DataManagerVesmar* store = Store()) store->StartPlayMap(map);
  if (!RemoteConfigManager::ReadBool(REMOTE_BANNER_IN_MATCH, true))
    if (AdManager* ads = AdManager::Ins()) ads->HideBanner();
}

void HomeGUIVesmar::OnRoleButtonClick() {
  // Checked before the flag is set, because OnPlayButtonClick would return without loading and
  // leave chooseRoleOnLoad set for a later match.
  if (!SelectedMap()) return;
  if (GamePlayControllerVesmar* controller = Controller()) controller->chooseRoleOnLoad = true;
  OnPlayButtonClick();
}

void HomeGUIVesmar::OnRewardPlayButtonClick() {
  MapDataVesmar* map = SelectedMap();
  if (!map) return;
  // Sent at the click, before it is known whether a video can be shown, so it counts requests
  // rather than watched videos.
  LogEventManager::Send("Use_Try", {AnalyticsParameter("map", map->ID)});
  if (!ScreenAds::Available()) return;
  ScreenAds::ShowRewardedVideo("try_map", [this, map](bool watched) {
    // The selection may have moved while the video played: the video was for this map.
    if (!watched || SelectedMap() != map || !isOpenning) return;
    OnPlayButtonClick();
  });
}

void HomeGUIVesmar::OnClickSpinButton() {
  CloseSelf();
  ShowScreen(GUINamesVesmar::LuckySpin, {GUIParam(GUINamesVesmar::Home)});
}

// Settings, daily quests and the rating prompt open with the home screen still open; spin, shop
// and daily reward close it first.
void HomeGUIVesmar::OnClickSettingButton() { ShowScreen(GUINamesVesmar::Setting, {GUIParam(0)}); }

void HomeGUIVesmar::OnClickShopButton() {
  if (shopEffect) shopEffect->Stop();
  // Open plays shopEffect only while isWin is false, so after a visit to the shop the effect stays
  // off for as long as the flag remains set.
  if (GamePlayControllerVesmar* controller = Controller()) controller->isWin = true;
  CloseSelf();
  ShowScreen(GUINamesVesmar::Shop);
}

void HomeGUIVesmar::OnClickDailyRewardButton() {
  CloseSelf();
  // One empty box makes the list non-empty, so ShowScreen picks the overload with parameters,
  // while a read such as GetGUIParam<int> at position 0 still gives its fallback.
  ShowScreen(GUINamesVesmar::DailyReward, {std::any()});
}

void HomeGUIVesmar::OnClickDailyQuestButton() { ShowScreen(GUINamesVesmar::DailyQuest); }

void HomeGUIVesmar::OnRateButtonClick() { ShowScreen(GUINamesVesmar::Rate); }

// With 2 keys and 3 icons, icons 0 and 1 take keySprites[1] and icon 2 takes keySprites[0]. A
// missing store or a negative count shows as no keys, and an icon whose sprite is not in the list
// keeps its current look.
void HomeGUIVesmar::OnKeyNumChange() {
  DataManagerVesmar* store = Store();
  const int32_t keys = store ? std::max(0, store->Key()) : 0;
  for (size_t i = 0; i < keyIcons.size(); ++i) {
    const size_t look = static_cast<int32_t>(i) < keys ? 1 : 0;
    if (keyIcons[i] && look < keySprites.size()) keyIcons[i]->SetSprite(keySprites[look]);
  }
}

// Hides the jump back to the start of the camera path behind black. The image darkens from 0 to
// 1.5 s, the camera is reset once that fade completes, and the image clears from 1.5 to 3 s. The
// camera sets off again at 2 s, when the black is still about two thirds opaque. A path that
// completes while the screen is closed is ignored, so it cannot start the camera again.
void HomeGUIVesmar::OnCameraEndMove() {
  if (!isOpenning) return;
  homeCamTween.Kill();
  homeCamTween = Tweens::Sequence();
  // A local copy lets the tween functions capture the image pointer instead of the screen.
  Image* bg = blackBG;
  auto fade = [bg](float to) {
    return Tweens::To([bg] { return bg ? bg->GetColor().a : 0.0f; },
                      [bg](float a) {
                        if (bg) bg->SetAlpha(a);
                      },
                      to, 1.5f)
        .SetEase(Ease::Linear);
  };
  homeCamTween.Insert(0, fade(1).OnComplete([] {
    if (GamePlayControllerVesmar* controller = Controller()) controller->ResetCamera();
  }));
  homeCamTween.Insert(1.5f, fade(0));
  homeCamTween.InsertCallback(2, [] {
    if (GamePlayControllerVesmar* controller = Controller()) controller->RunCamera();
  });
}

void HomeGUIVesmar::OnAddCoinButtonClick() {
  if (!ScreenAds::Available()) return;
  ScreenAds::ShowRewardedVideo("home_coin", [](bool watched) {
    // The store is looked up when the video ends, not when it starts, and the sum uses the balance
    // of that moment: 250 coins become 1250.
    if (DataManagerVesmar* store = Store(); watched && store) store->SetCoin(store->Coin() + HOME_VIDEO_COINS);
  });
}

void HomeGUIVesmar::OnUpgradeMoveSpeedVideoButtonClick() {
  // Checks the cap again for itself, since the level may have changed while a video was playing.
  auto raise = [] {
    DataManagerVesmar* store = Store();
    if (store && store->MoveSpeedLevel() < ConstantsVesmar::MAX_MOVE_SPEED_LEVEL)
      store->SetMoveSpeedLevel(store->MoveSpeedLevel() + 1);
  };
  DataManagerVesmar* store = Store();
  // At the cap the player is not asked to watch a video that could give nothing.
  if (!store || store->MoveSpeedLevel() >= ConstantsVesmar::MAX_MOVE_SPEED_LEVEL) return;
  if (ScreenAds::Available())
    ScreenAds::ShowRewardedVideo("UpgradeMoveSpeed", [raise](bool watched) {
      if (watched) raise();
    });
  else
    raise();
}

void HomeGUIVesmar::OnUpgradeAttackSpeedCoinButtonClick() {
  DataManagerVesmar* store = Store();
  if (!store) return;
  const int32_t level = store->AttackSpeedLevel();
  if (level >= ConstantsVesmar::MAX_ATTACK_SPEED_LEVEL) return;
  // The price comes from the level before the raise: going from 0 to 1 costs 100, from 3 to 4
  // costs 400. Coins and level change only after the cap and the balance have both been checked,
  // so a refused upgrade costs nothing.
  const int32_t price = AttackSpeedPrice(level);
  if (store->Coin() < price) return;
  store->SetCoin(store->Coin() - price);
  store->SetAttackSpeedLevel(level + 1);
}

// Only writes a log line; no advertisement is requested.
void HomeGUIVesmar::TestAds() { Log::Info("[Home] the ad network has no debugger on this platform"); }
