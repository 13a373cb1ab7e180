// The screens around a match as a player sees them, in a real window (run under Xvfb): settings
// and the rating prompt over the home screen, the team grid, the role reveal of the Seeker
// picked there, and the pause screen of that match. Saves one PNG per screen into DIR.
//   team_screenshots DIR [WIDTHxHEIGHT]
#include <cstdio>
#include <filesystem>
#include <string>

#include "match/controller/GamePlayControllerVesmar.h"
#include "match/gui/GamePlayGUIVesmar.h"
#include "platform/ads.h"
#include "platform/app.h"
#include "platform/audio.h"
#include "platform/input_access.h"
#include "platform/preferences.h"
#include "platform/random.h"
#include "platform/render.h"
#include "platform/render_components.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/scene_loading.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "platform/ui_draw.h"
#include "platform/virtual_camera.h"
#include "platform/window.h"
#include "tests/support/window_frames.h"
#include "progression/data/ListDataVesmar.h"
#include "progression/store/DataManagerVesmar.h"
#include "screens/framework/GUIController.h"
#include "screens/framework/GUINamesVesmar.h"
#include "screens/select/SelectTeamGUIVesmar.h"
#include "screens/select/SelectTeamItemControllerVesmar.h"
#include "services/AdManager.h"

// Returns 2 for missing or malformed arguments, 1 when set-up fails, when a checked wait runs out
// or when some PNG could not be saved, and 0 otherwise. A failed save does not end the run: `ok`
// remembers it and the remaining screens are still taken.
int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: team_screenshots DIR [WIDTHxHEIGHT]\n");
    return 2;
  }
  std::filesystem::create_directories(argv[1]);
  WindowSettings settings;
  settings.title = "team_screenshots";
  settings.vsync = false;
  settings.targetFrameRate = 0;
  // Both numbers must be read: "1280x720" converts two values and goes on, "1280x" converts one
  // and exits with 2. Without this argument the size stays at the WindowSettings defaults.
  if (argc > 2 && std::sscanf(argv[2], "%dx%d", &settings.width, &settings.height) != 2) return 2;
  auto window = CreateSdlWindow(settings);
  if (!window) return 1;
  auto renderer = CreateGlRenderer();
  if (!renderer) return 1;
  Application::SetWindow(window.get());
  Resources::SetRoot(HIDEOUT_RESOURCES_DIR);
  // In-memory preferences, the ad network and the fixed random seed are all in place before the
  // scene loads, so its start-up code already runs with them.
  SetPreferences(CreateMemoryPreferences());
  SetAdNetwork(CreateHouseAdNetwork(HouseAdSettings{}));
  Random::InitState(4);
  ResetWorld();
  if (!SceneManager::LoadScene(0)) return 1;

  // A full-screen ad that can be closed is closed, as a person would (a video once it has run).
  auto closeAd = [] {
    std::optional<ShownAdState> ad = AdNetwork().ShownAd();
    if (!ad || !ad->closable || (ad->format == AdFormat::Rewarded && !ad->rewardEarned)) return;
    // The view is looked up afresh on each call, and a missing view, card or button simply leaves
    // the ad for a later step.
    GameObject* view = GetWorld().Find("HouseAd");
    Transform* close = view ? view->transform->Find("Card/CloseButton") : nullptr;
    if (Button* b = close ? close->gameObject->GetComponent<Button>() : nullptr) b->Press();
  };
  WindowFrames run{*window, *renderer};
  run.beforeStep = closeAd;
  auto shot = [&](const char* name) {
    // The pixels are read before SwapBuffers, because OpenGL leaves the back buffer undefined
    // after a swap.
    ImagePtr image = renderer->ReadPixels();
    std::string path = std::string(argv[1]) + "/" + name + ".png";
    bool ok = image && SavePng(*image, path);
    std::printf("%s %s\n", ok ? "saved" : "FAILED", path.c_str());
    window->SwapBuffers();
    return ok;
  };
  auto frames = [&](int n) { run.Frames(n); };
  auto until = [&](auto done, int most) { return run.Until(done, most); };

  DataManagerVesmar* store = DataManagerVesmar::Ins();
  GamePlayControllerVesmar* match = GamePlayControllerVesmar::Ins();
  GUIController* gui = GUIController::Ins();
  if (!store || !match || !gui) return 1;
  until([&] { return store->IsDataLoaded; }, 1200);
  frames(60 * 5);
  bool ok = true;
  gui->ShowGUI(GUINamesVesmar::Setting, {GUIParam(0)});
  frames(60);
  ok &= shot("settings");
  // The settings are hidden and given 30 frames to leave, so they do not show in the rating
  // prompt's picture.
  gui->HideGUI(GUINamesVesmar::Setting);
  frames(30);
  gui->ShowGUI(GUINamesVesmar::Rate);
  frames(60);
  ok &= shot("rating_prompt");
  gui->HideGUI(GUINamesVesmar::Rate);
  frames(30);

  ListMapDataVesmar* maps = store->GetListMapData();
  if (!maps || maps->Datas.size() < 3) return 1;
  store->SetIsTutorial(false);
  gui->HideGUI(GUINamesVesmar::Home);
  // Set before LoadLevel so that this load stops at the team grid, which the code below waits for.
  match->chooseRoleOnLoad = true;
  match->LoadLevel(maps->Datas[2], false, false);
  auto* team = gui->GetGUI<SelectTeamGUIVesmar>(GUINamesVesmar::SelectTeam);
  if (!team || !until([&] { return team->isOpenning; }, 60 * 30)) return 1;
  frames(60 * 3);  // the free button has popped in
  ok &= shot("team_grid");
  // Picking a role may need a rewarded ad, so the press waits until one is ready and no other ad
  // is on screen. The result is not checked: after 1200 frames the run presses anyway, and the
  // wait for the reveal decides.
  until([] { return AdManager::Ins() && AdManager::Ins()->IsRewardVideoAvailable() && !AdNetwork().ShownAd(); },
        60 * 20);
  for (SelectTeamItemControllerVesmar* card : team->items)
    if (card->team == TeamNextBot::Seeker) {
      card->button->Press();
      break;
    }
  // A null `reveal` is tested inside the wait, so it ends in exit code 1 like a reveal that does
  // not open.
  BaseGUI* reveal = gui->GetGUI(GUINamesVesmar::ShowRole);
  if (!until([&] { return reveal && reveal->isOpenning; }, 60 * 30)) return 1;
  frames(50);
  ok &= shot("role_reveal");
  if (!until([&] { return match->IsPlaying(); }, 60 * 5)) return 1;
  frames(60 * 3);
  auto* hud = gui->GetGUI<GamePlayGUIVesmar>(GUINamesVesmar::GamePlay);
  if (!hud || !hud->pauseButton) return 1;
  hud->pauseButton->Press();
  frames(60);
  ok &= shot("pause");
  // Application was given a raw pointer to the window, so it is cleared before `window` frees the
  // object at the end of main.
  Application::SetWindow(nullptr);
  GetWorld().Clear();
  SetAdNetwork(nullptr);
  return ok ? 0 : 1;
}
