/*
 * Serves as both the settings screen and the pause menu, chosen by the first opening parameter.
 * Pausing also mutes audio, stops game time, releases the pointer and lists the map's missions
 * with their progress. Closing ends the pause, saves the sensitivity and passes it on to the
 * current player. The back and return buttons may show an interstitial before leaving, whereas the
 * home button leaves directly and quits the match.
 */
#include "screens/settings/SettingGUIVesmar.h"

#include "characters/player/PlayerVesmar.h"
#include "match/controller/GamePlayControllerVesmar.h"
#include "platform/app.h"
#include "platform/component_registry.h"
#include "platform/time.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "platform/ui_rect.h"
#include "match/vocabulary/Vocabulary.h"
#include "progression/data/MapDataVesmar.h"
#include "progression/data/MapMissionDataVesmar.h"
#include "progression/store/DataManagerVesmar.h"
#include "runtime/audio/AudioManager.h"
#include "screens/framework/GUIController.h"
#include "services/AdManager.h"
#include "services/LogEventManager.h"
#include "services/RemoteConfigManager.h"
#include "services/StaticClass.h"

HIDEOUT_COMPONENT(SettingGUIVesmar) { SettingGUIVesmar::RegisterFields(type); }

void SettingGUIVesmar::RegisterFields(ComponentType& type) {
  BaseGUI::RegisterFields(type);
  type.Field("backButton", &SettingGUIVesmar::backButton)
      .Field("homeButton", &SettingGUIVesmar::homeButton)
      .Field("returnButton", &SettingGUIVesmar::returnButton)
      .Field("sensitivitySlider", &SettingGUIVesmar::sensitivitySlider)
      .Field("settingButton", &SettingGUIVesmar::settingButton)
      .Field("bgImage", &SettingGUIVesmar::bgImage)
      .Field("pauseGroup", &SettingGUIVesmar::pauseGroup)
      .Field("missionTexts", &SettingGUIVesmar::missionTexts)
      .Field("missionTextColors", &SettingGUIVesmar::missionTextColors)
      .Field("settingText", &SettingGUIVesmar::settingText)
      .Field("settingGroup", &SettingGUIVesmar::settingGroup)
      .Field("shareButton", &SettingGUIVesmar::shareButton)
      .Field("toastText", &SettingGUIVesmar::toastText)
      .Field("pauseSettingPos", &SettingGUIVesmar::pauseSettingPos)
      .Field("settingSettingPos", &SettingGUIVesmar::settingSettingPos)
      .Field("pauseBgSize", &SettingGUIVesmar::pauseBgSize)
      .Field("settingBgSize", &SettingGUIVesmar::settingBgSize);
}

namespace {
// Remote entry 0: an interstitial when the settings screen is closed.
constexpr size_t REMOTE_SETTING_INTERSTITIAL = 0;
}  // namespace

void SettingGUIVesmar::SetUp() {
  BaseGUI::SetUp();
  if (backButton) backButton->onClick.AddListener([this] { OnClickBackButton(); });
  if (returnButton) returnButton->onClick.AddListener([this] { OnClickBackButton(); });
  if (homeButton) homeButton->onClick.AddListener([this] { OnClickHomeButton(); });
  if (shareButton) shareButton->onClick.AddListener([this] { OnClickShareButton(); });
  if (sensitivitySlider) sensitivitySlider->onValueChanged.AddListener([this](float v) { OnSensitivityChange(v); });
  if (toastText) toastText->gameObject->SetActive(false);
}

// Loads the slider whenever the object is enabled, in addition to the load in Open.
void SettingGUIVesmar::OnEnable() {
  BaseGUI::OnEnable();
  if (sensitivitySlider && DataManagerVesmar::Ins())
    sensitivitySlider->SetValueWithoutNotify(DataManagerVesmar::Ins()->Sensitivity());
}

void SettingGUIVesmar::Open(const GUIParams& initParams, std::function<void()> finish) {
  const bool wasOpen = isOpenning;
  BaseGUI::Open(initParams, std::move(finish));
  if (wasOpen) return;
  // 0, also the default without parameters, means settings; any other value means pause.
  type = GetGUIParam<int>(initParams, 0, 0);
  // Allows one sensitivity event per opening.
  isChangeSensitivity = false;
  // Set without notifying, as the change would otherwise run OnSensitivityChange and be logged as
  // if the player had moved the slider.
  if (sensitivitySlider && DataManagerVesmar::Ins())
    sensitivitySlider->SetValueWithoutNotify(DataManagerVesmar::Ins()->Sensitivity());
  if (toastText) toastText->gameObject->SetActive(false);
  const bool pause = type != 0;
  if (settingText) settingText->SetText(pause ? "PAUSE" : "SETTING");
  if (pauseGroup) pauseGroup->SetActive(pause);
  if (settingGroup) settingGroup->SetActive(!pause);
  if (settingButton) settingButton->SetAnchoredPosition(pause ? pauseSettingPos : settingSettingPos);
  if (backButton) backButton->gameObject->SetActive(!pause);
  if (bgImage) bgImage->SetSizeDelta(pause ? pauseBgSize : settingBgSize);
  // Everything below belongs to the pause: plain settings leave sound, time and pointer alone.
  if (!pause) return;
  if (AudioManager* audio = AudioManager::Ins()) audio->MuteForPause(true);
  // Game time stands still from here until Close, so anything animated on this screen has to run
  // on real time.
  Time::SetTimeScale(0);
  Application::SetPointerCaptured(false);
  const MapDataVesmar* map = GetGUIParam<MapDataVesmar*>(initParams, 1, nullptr);
  DataManagerVesmar* store = DataManagerVesmar::Ins();
  for (size_t i = 0; i < missionTexts.size(); ++i) {
    Text* row = missionTexts[i];
    if (!row) continue;
    // The same index links the text row, the map's mission and its stored progress. With 5 rows
    // and 3 missions, rows 3 and 4 are hidden; without a map or store all rows are.
    const bool shown = map && store && i < map->Missions.size();
    row->gameObject->SetActive(shown);
    if (!shown) continue;
    const int index = static_cast<int>(i);
    const bool complete = store->IsMapMissionComplete(map, index);
    row->SetText((complete ? "\u2714 " : "\u25cb ") + MissionText(map->Missions[i], store->GetMapMissionNum(map, index)));
    // Colour 0 is for an open mission and 1 for a complete one. With fewer than two colours the
    // rows keep their own.
    if (missionTextColors.size() > 1) row->SetColor(missionTextColors[complete ? 1 : 0]);
  }
}

// Builds the goal followed by the progress. A Kill mission of type Once with NumNeed 5 and curNum
// 2 reads "Defeat 5 nextbots in one game (2/5)"; a Survive mission counted in total with 60 and 15
// reads "Survive 60s total (15/60)".
std::string SettingGUIVesmar::MissionText(const MapMissionDataVesmar& mission, int32_t curNum) {
  const bool once = mission.TypeCount == CountTypeVesmar::Once;
  const char* prefix = nullptr;
  const char* middle = nullptr;
  switch (mission.TypeMission) {
    case MapMissionTypeVesmar::Kill: prefix = "Defeat "; middle = once ? " nextbots in one game (" : " nextbots total ("; break;
    case MapMissionTypeVesmar::Survive: prefix = "Survive "; middle = once ? "s in one game (" : "s total ("; break;
    case MapMissionTypeVesmar::Jump: prefix = "Jump "; middle = once ? " time in one game (" : " time total ("; break;
    case MapMissionTypeVesmar::CollectWeapon:
      prefix = "Collect ";
      middle = once ? " weapons in one game (" : " weapons total (";
      break;
  }
  // A mission type without wording gives an empty text, leaving just the mark in the row.
  if (!prefix) return {};
  const std::string need = std::to_string(mission.NumNeed);
  return prefix + need + middle + std::to_string(curNum) + "/" + need + ")";
}

// Undoes the pause and saves the sensitivity. It doesn't look at the mode, so closing plain
// settings also sets the time scale to 1 and lifts the pause mute.
void SettingGUIVesmar::Close(std::function<void()> finish) {
  const bool wasOpen = isOpenning;
  BaseGUI::Close(std::move(finish));
  // A screen that wasn't open must not touch time, sound or the stored sensitivity.
  if (!wasOpen) return;
  if (AudioManager* audio = AudioManager::Ins()) {
    // A channel switched on plays at full volume; one switched off keeps its volume for when it
    // is switched on again (its switch silences it).
    if (audio->IsSFXOn()) audio->SetSFXVolume(1);
    if (audio->IsMusicOn()) audio->SetBGMusicVolume(1);
    audio->MuteForPause(false);
  }
  Time::SetTimeScale(1);
  if (sensitivitySlider) {
    // The slider's value reaches the store here, not while it is being dragged, and it is stored
    // before the player is told to update.
    if (DataManagerVesmar* store = DataManagerVesmar::Ins()) store->SetSensitivity(sensitivitySlider->Value());
    GamePlayControllerVesmar* controller = GamePlayControllerVesmar::Ins();
    if (PlayerVesmar* player = controller ? controller->CurrentPlayer() : nullptr) player->UpdateSensitivity();
  }
}

void SettingGUIVesmar::OnClickBackButton() {
  AdManager* ads = AdManager::Ins();
  // The interstitial needs an ad manager and the remote switch, which counts as off when it can't
  // be read. While isFirstOpen is set, a press leaves without an ad and clears the flag, so the ad
  // can appear from the next press on.
  if (ads && RemoteConfigManager::ReadBool(REMOTE_SETTING_INTERSTITIAL, false) && !isFirstOpen) {
    // Leaving is handed over as the callback, so the screen stays until the ad manager calls it.
    ads->ShowFull("close_setting", [this] { Back(); });
    return;
  }
  isFirstOpen = false;
  Back();
}

void SettingGUIVesmar::Back() {
  if (GUIController* screens = GUIController::Ins()) screens->HideGUI(gameObject->name);
  else Close();
}

// The pause screen is dismissed first, then the play screen, then the match is quit, and Home is
// shown last. Without a screen controller the match is still quit.
void SettingGUIVesmar::OnClickHomeButton() {
  Back();
  GUIController* screens = GUIController::Ins();
  if (screens) screens->HideGUI(GUINamesVesmar::GamePlay);
  if (GamePlayControllerVesmar* controller = GamePlayControllerVesmar::Ins()) controller->QuitGame(true);
  if (screens) screens->ShowGUI(GUINamesVesmar::Home);
}

void SettingGUIVesmar::OnSensitivityChange(float /*value*/) {
  // Dragging the slider fires many changes; only the first one in an opening is logged.
  if (isChangeSensitivity) return;
  isChangeSensitivity = true;
  LogEventManager::Send("Change_Sensitivity", {{"type", type != 0 ? "pause" : "setting"}});
}

void SettingGUIVesmar::OnClickShareButton() {
  // The message follows ShareApp's result: true announces the copied link.
  ShowToast(StaticClass::ShareApp() ? "Link copied to the clipboard" : "Nothing to copy to here");
}

void SettingGUIVesmar::ShowToast(const std::string& text) {
  if (!toastText) return;
  toastText->SetText(text);
  GameObject* shown = toastText->gameObject;
  shown->SetActive(true);
  // Gives every toast its own number. If a second toast appears while the first is showing, the
  // first timer finds 1 where toastToken is 2 and leaves the newer text visible for its full time.
  const uint64_t token = ++toastToken;
  // Runs on real time, because the pause menu holds the time scale at 0 and the toast would
  // otherwise never go away.
  Tweens::DelayedCall(TOAST_SECONDS, [this, shown, token] {
    if (token == toastToken) shown->SetActive(false);
  }).SetUpdate(true).SetTarget(this);
}
