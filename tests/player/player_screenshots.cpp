// The first-person view in a real window (run under Xvfb): a Hider match on the first map, the
// view at the start, after walking and turning with the thumb script, and while firing a held
// gun at the nearest breakable box. Saves one PNG per moment into DIR.
//   player_screenshots DIR
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "characters/player/PlayerRotatorVesmar.h"
#include "characters/player/PlayerVesmar.h"
#include "match/controller/GamePlayControllerVesmar.h"
#include "match/input/PlayerInputScriptVesmar.h"
#include "match/map/BoxVesmar.h"
#include "platform/app.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "platform/input_access.h"
#include "platform/physics_components.h"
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
#include "progression/data/ListDataVesmar.h"
#include "progression/store/DataManagerVesmar.h"
#include "screens/framework/GUIController.h"
#include "screens/framework/GUINamesVesmar.h"

namespace {
// Searches every loaded scene from its root objects down, since a box may sit at any depth. Broken
// boxes are skipped, the first of two equally distant boxes wins, and the result is null when no
// unbroken box exists, so callers must check it.
BoxVesmar* NearestBox(const Vector3& from) {
  BoxVesmar* best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  for (int scene = 0; scene < SceneManager::SceneCount(); ++scene)
    for (GameObject* root : GetWorld().RootObjects(scene)) {
      std::vector<BoxVesmar*> boxes;
      root->GetComponentsInChildren<BoxVesmar>(boxes);
      for (BoxVesmar* box : boxes) {
        float d = glm::length(box->transform->Position() - from);
        if (!box->isBroken && d < bestDistance) {
          bestDistance = d;
          best = box;
        }
      }
    }
  return best;
}
}  // namespace

// Returns 2 for wrong arguments, 1 when setup fails or a picture could not be saved, and 0 when
// all four were written.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: player_screenshots DIR\n");
    return 2;
  }
  std::filesystem::create_directories(argv[1]);
  WindowSettings settings;
  settings.title = "player_screenshots";
  settings.vsync = false;
  settings.targetFrameRate = 0;
  auto window = CreateSdlWindow(settings);
  if (!window) return 1;
  auto renderer = CreateGlRenderer();
  if (!renderer) return 1;
  Application::SetWindow(window.get());
  Resources::SetRoot(HIDEOUT_RESOURCES_DIR);
  SetPreferences(CreateMemoryPreferences());
  // A fixed seed makes the random draws start from the same state on each run, so pictures can be
  // compared.
  Random::InitState(7);
  ResetWorld();
  if (!SceneManager::LoadScene(0)) return 1;

  PlayerInputScriptVesmar* script = nullptr;
  UiDrawList ui;
  long frame = 0;
  // Advances and draws one frame without swapping. The script is applied after the window's events
  // so that it acts on this frame's input, and both precede the interface and the world step that
  // read it. The step is a fixed 1/60 s, so game time does not depend on how fast frames are
  // drawn.
  auto step = [&] {
    window->PollEvents(FrameInput());
    if (script) script->Apply(FrameInput());
    renderer->SetScreenSize(window->Size(), window->DrawableSize());
    UserInterface::BeginFrame(FrameInput(), window->Size(), window->SafeArea());
    GetWorld().Step(1.0f / 60);
    Audio().Update(Time::UnscaledDeltaTime());
    ui.Clear();
    UserInterface::Build(ui);
    SceneRenderer::Render(*renderer, MainCameraView(), &ui);
    ++frame;
  };
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) {
      step();
      window->SwapBuffers();
    }
  };
  // Draws a frame of its own and reads it back before the swap, because the back buffer's contents
  // are undefined afterwards. A failed save is reported and returned, but later pictures are still
  // taken.
  auto shot = [&](const char* name) {
    step();
    ImagePtr image = renderer->ReadPixels();
    std::string path = std::string(argv[1]) + "/" + name + ".png";
    bool ok = image && SavePng(*image, path);
    std::printf("%s %s (frame %ld)\n", ok ? "saved" : "FAILED", path.c_str(), frame);
    window->SwapBuffers();
    return ok;
  };
  // The script stays attached for one frame past its end so that its held input is released; the
  // extra frames then run without it.
  auto play = [&](PlayerInputScriptVesmar& s, int extra) {
    script = &s;
    while (!s.Done()) frames(1);
    frames(1);
    script = nullptr;
    frames(extra);
  };

  DataManagerVesmar* store = DataManagerVesmar::Ins();
  // Waits at most 1200 frames, or 20 s of game time, for the data; a null store uses up the whole
  // wait and is rejected below.
  for (int i = 0; i < 1200 && !(store && store->IsDataLoaded); ++i) frames(1);
  frames(60 * 3);
  GamePlayControllerVesmar* match = GamePlayControllerVesmar::Ins();
  ListMapDataVesmar* maps = store ? store->GetListMapData() : nullptr;
  if (!match || !maps || maps->Datas.empty()) return 1;
  store->SetIsTutorial(false);
  if (GUIController* gui = GUIController::Ins()) gui->HideGUI(GUINamesVesmar::Home);
  match->LoadLevel(maps->Datas[0], false, false);
  PlayerVesmar* player = match->CurrentPlayer();
  if (!player) return 1;
  for (int i = 0; i < 60 * 30 && !player->isActiving; ++i) frames(1);
  if (!player->isActiving) {
    std::fprintf(stderr, "the match did not start\n");
    return 1;
  }
  frames(30);

  bool ok = shot("1_first_person");
  PlayerInputScriptVesmar walk;
  walk.Hold({0, 1}, 40).Look({5, 0}, 30);
  play(walk, 10);
  ok &= shot("2_walked_and_turned");

  // Out on the lawn facing a breakable box 8 m away, aiming at it, holding the fire button.
  const Vector3 lawn(-32, 0.1f, -26);
  if (player->characterController) player->characterController->Teleport(lawn);
  if (BoxVesmar* box = NearestBox(lawn)) {
    Vector3 to = box->transform->Position() - lawn;
    // Yaw is measured from +z towards +x: a box at offset (-8, 0, 0) gives atan2(-8, 0), or -90
    // degrees, which is west.
    float yaw = glm::degrees(std::atan2(to.x, to.z));
    player->Rotator()->ResetAngle(player->CurrentTeam, Vector3(0, yaw, 0));
    // Positive pitch looks down. Aiming from 1.6 m above the lawn point at a box 0.5 m up and 8 m
    // away gives atan2(1.1, 8), about 8 degrees.
    float pitch = glm::degrees(std::atan2(1.6f - to.y, glm::length(Vector3(to.x, 0, to.z))));
    player->Rotator()->targetVerticalRotate = pitch;
    player->Rotator()->verticalRotator->SetLocalEulerAngles(Vector3(pitch, 0, 0));
    std::printf("box %s at %.1f m\n", box->gameObject->name.c_str(), glm::length(to));
  }
  // The gun fires by itself at the box under its aim: catch the first bullet in flight.
  int shotsLeft = player->curBulletNum;
  // Gives up after 60 frames without a shot, and the picture is then taken anyway.
  for (int i = 0; i < 60 && player->curBulletNum == shotsLeft; ++i) frames(1);
  frames(2);
  ok &= shot("3_firing");
  // Then the held button keeps firing, with spread, after the box is gone.
  PlayerInputScriptVesmar fire;
  fire.Add(PlayerInputStep{.fire = true, .frames = 40});
  script = &fire;
  while (!fire.Done()) frames(1);
  // The script is still attached here, so this picture's own frame is the one that follows the
  // script's last step.
  ok &= shot("4_held_fire");
  script = nullptr;
  frames(2);
  // The window is unregistered and the world emptied while the window and renderer still exist;
  // both are destroyed when main returns.
  Application::SetWindow(nullptr);
  GetWorld().Clear();
  return ok ? 0 : 1;
}
