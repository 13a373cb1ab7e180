// The road into a match as a player sees it, in a real window (run under Xvfb): the start-up
// load, the home screen, then a match load on map position 2 with its joining list, the fade into
// the match and the first seconds of play. Saves one PNG per moment into DIR.
//   match_screenshots DIR
#include <cstdio>
#include <filesystem>
#include <string>

#include "match/controller/GamePlayControllerVesmar.h"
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

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: match_screenshots DIR\n");
    return 2;
  }
  std::filesystem::create_directories(argv[1]);
  WindowSettings settings;
  settings.title = "match_screenshots";
  settings.vsync = false;
  settings.targetFrameRate = 0;
  auto window = CreateSdlWindow(settings);
  if (!window) return 1;
  auto renderer = CreateGlRenderer();
  if (!renderer) return 1;
  Application::SetWindow(window.get());
  Resources::SetRoot(HIDEOUT_RESOURCES_DIR);
  SetPreferences(CreateMemoryPreferences());
  Random::InitState(4);
  ResetWorld();
  if (!SceneManager::LoadScene(0)) return 1;

  WindowFrames run{*window, *renderer};
  const long& frame = run.frame;
  auto shot = [&](const char* name) {
    ImagePtr image = renderer->ReadPixels();
    std::string path = std::string(argv[1]) + "/" + name + ".png";
    bool ok = image && SavePng(*image, path);
    std::printf("%s %s (frame %ld)\n", ok ? "saved" : "FAILED", path.c_str(), frame);
    window->SwapBuffers();
    return ok;
  };
  auto frames = [&](int n) { run.Frames(n); };

  bool ok = true;
  frames(30);
  ok &= shot("1_first_load");
  DataManagerVesmar* store = DataManagerVesmar::Ins();
  for (int i = 0; i < 1200 && !(store && store->IsDataLoaded); ++i) frames(1);
  frames(60 * 5);
  ok &= shot("2_home");
  GamePlayControllerVesmar* match = GamePlayControllerVesmar::Ins();
  if (!match) return 1;
  match->RunCamera();  // as the home screen does when it opens
  frames(60 * 2);
  ok &= shot("2b_fly_in_start");
  frames(60 * 5);
  ok &= shot("2c_fly_in_middle");
  frames(60 * 6);
  ok &= shot("2d_fly_in_end");
  match->StopCamera();
  ListMapDataVesmar* maps = store ? store->GetListMapData() : nullptr;
  if (!maps || maps->Datas.size() < 3) return 1;
  store->SetIsTutorial(false);
  // What the home screen's Play does: close itself, then load the map.
  if (GUIController* gui = GUIController::Ins()) gui->HideGUI(GUINamesVesmar::Home);
  match->LoadLevel(maps->Datas[2], false, false);
  frames(60 * 2);
  ok &= shot("3_joining");
  frames(60 * 3 + 10);
  ok &= shot("4_fading");
  frames(60 * 2);
  ok &= shot("5_role");
  frames(60 * 4);
  ok &= shot("6_playing");
  Application::SetWindow(nullptr);
  GetWorld().Clear();
  return ok ? 0 : 1;
}
