/*
 * Lets the player step through the playable maps and start one, while the camera circles the map
 * behind the screen. The selection is an index into the data manager's map list, checked again on
 * each use because the list may not be loaded yet. SetUp subscribes to coin and camera events and
 * OnDestroy removes them, so the handlers can also be called while the screen is closed. Open
 * starts the camera run, OnCameraEndMove repeats it behind a black fade, and Close stops both.
 */
#include "screens/placeholder/PlaceholderHomeGUI.h"

#include <string>

#include "match/controller/GamePlayControllerVesmar.h"
#include "platform/component_registry.h"
#include "platform/ui.h"
#include "progression/data/ListDataVesmar.h"
#include "progression/data/MapDataVesmar.h"
#include "progression/store/DataManagerVesmar.h"
#include "runtime/audio/AudioManager.h"
#include "screens/framework/GUIController.h"

HIDEOUT_COMPONENT(PlaceholderHomeGUI) { PlaceholderHomeGUI::RegisterFields(type); }

void PlaceholderHomeGUI::RegisterFields(ComponentType& type) {
  PlainGUI::RegisterFields(type);
  type.Field("mapNameText", &PlaceholderHomeGUI::mapNameText);
  type.Field("coinText", &PlaceholderHomeGUI::coinText);
  type.Field("playButton", &PlaceholderHomeGUI::playButton);
  type.Field("nextMapButton", &PlaceholderHomeGUI::nextMapButton);
  type.Field("blackBG", &PlaceholderHomeGUI::blackBG);
}

namespace {
// Null until the level data is flagged as loaded and the list exists. The result points into the
// data manager's own list, so callers fetch it afresh instead of storing it.
const std::vector<MapDataVesmar*>* Maps() {
  DataManagerVesmar* data = DataManagerVesmar::Ins();
  if (!data || !data->IsLoadedLevelData || !data->GetListMapData()) return nullptr;
  return &data->GetListMapData()->Datas;
}
bool Playable(const MapDataVesmar* map) {
  DataManagerVesmar* data = DataManagerVesmar::Ins();
  return map && data && data->IsUnlockMap(map);
}
}  // namespace

void PlaceholderHomeGUI::SetUp() {
  PlainGUI::SetUp();
  if (playButton) playButton->onClick.AddListener([this] { OnPlayButtonClick(); });
  if (nextMapButton) nextMapButton->onClick.AddListener([this] { SelectNextMap(); });
  // The tokens are kept for OnDestroy, where 0 means that nothing was subscribed. The callbacks
  // capture this, so they must be removed before the screen goes.
  if (DataManagerVesmar* data = DataManagerVesmar::Ins()) coinToken = data->OnCoinChange.Add([this] { ShowCoins(); });
  if (GamePlayControllerVesmar* controller = GamePlayControllerVesmar::Ins())
    cameraToken = controller->OnCameraPathComplete.Add([this] { OnCameraEndMove(); });
}

void PlaceholderHomeGUI::OnDestroy() {
  homeCamTween.Kill();
  if (DataManagerVesmar* data = DataManagerVesmar::Ins(); data && coinToken) data->OnCoinChange.Remove(coinToken);
  if (GamePlayControllerVesmar* controller = GamePlayControllerVesmar::Ins(); controller && cameraToken)
    controller->OnCameraPathComplete.Remove(cameraToken);
}

void PlaceholderHomeGUI::OnCameraEndMove() {
  // The subscription outlives Close, so a camera path ending behind a closed screen must not start
  // a new loop.
  if (!isOpenning) return;
  homeCamTween.Kill();
  homeCamTween = Tweens::Sequence();
  auto fade = [this](float to) {
    Image* bg = blackBG;
    return Tweens::To([bg] { return bg ? bg->GetColor().a : 0.0f; },
                      [bg](float a) {
                        if (bg) bg->SetAlpha(a);
                      },
                      to, 1.5f)
        .SetEase(Ease::Linear);
  };
  // The cover darkens from 0 to 1.5 s, and only then is the camera reset, so the jump is hidden.
  // It clears from 1.5 to 3 s. The camera runs again at 2 s, when the cover is still about two
  // thirds opaque, so it is already moving as the picture returns.
  homeCamTween.Insert(0, fade(1).OnComplete([] {
    if (GamePlayControllerVesmar* controller = GamePlayControllerVesmar::Ins()) controller->ResetCamera();
  }));
  homeCamTween.Insert(1.5f, fade(0));
  homeCamTween.InsertCallback(2, [] {
    if (GamePlayControllerVesmar* controller = GamePlayControllerVesmar::Ins()) controller->RunCamera();
  });
}

MapDataVesmar* PlaceholderHomeGUI::SelectedMap() const {
  const auto* maps = Maps();
  // Also catches the initial -1 and an index past the end of the list.
  if (!maps || selectedMap < 0 || selectedMap >= static_cast<int>(maps->size())) return nullptr;
  return (*maps)[selectedMap];
}

void PlaceholderHomeGUI::Open(const GUIParams& initParams, std::function<void()> finish) {
  PlainGUI::Open(initParams, std::move(finish));
  // Starting from -1 makes the search begin at the first map. A selection that is still valid is
  // kept from the previous opening.
  if (!SelectedMap()) {
    selectedMap = -1;
    SelectNextMap();
  }
  ShowMap();
  ShowCoins();
  if (blackBG) blackBG->SetColor(Color(0, 0, 0, 0));
  if (AudioManager* audio = AudioManager::Ins()) audio->ChangeBGMusic(bgAudioClip);
  if (GamePlayControllerVesmar* controller = GamePlayControllerVesmar::Ins()) controller->RunCamera();
}

void PlaceholderHomeGUI::Close(std::function<void()> finish) {
  PlainGUI::Close(std::move(finish));
  // Stops the fade before its callbacks can reset or restart the camera, then clears a cover
  // caught half dark.
  homeCamTween.Kill();
  if (blackBG) blackBG->SetAlpha(0);
  if (GamePlayControllerVesmar* controller = GamePlayControllerVesmar::Ins()) controller->StopCamera();
}

void PlaceholderHomeGUI::SelectNextMap() {
  const auto* maps = Maps();
  if (!maps || maps->empty()) return;
  const int n = static_cast<int>(maps->size());
  for (int step = 1; step <= n; ++step) {
    // Wraps round the list and tries the current map last. With 4 maps and 2 selected the order is
    // 3, 0, 1, 2; from -1 it is 0, 1, 2, 3. If no map is playable, the selection stays as it was.
    int i = ((selectedMap < 0 ? -1 : selectedMap) + step) % n;
    if (Playable((*maps)[i])) {
      selectedMap = i;
      break;
    }
  }
  ShowMap();
}

void PlaceholderHomeGUI::ShowMap() {
  if (!mapNameText) return;
  MapDataVesmar* map = SelectedMap();
  mapNameText->SetText(map ? map->ID : "Loading maps...");
}

void PlaceholderHomeGUI::ShowCoins() {
  if (!coinText) return;
  DataManagerVesmar* data = DataManagerVesmar::Ins();
  coinText->SetText(data ? std::to_string(data->Coin()) : "0");
}

void PlaceholderHomeGUI::OnPlayButtonClick() {
  MapDataVesmar* map = SelectedMap();
  GamePlayControllerVesmar* controller = GamePlayControllerVesmar::Ins();
  if (!map || !controller) return;
  if (GUIController* gui = GUIController::Ins()) gui->HideGUI(ScreenName());
  else Close();
  controller->LoadLevel(map, false, false);
}
