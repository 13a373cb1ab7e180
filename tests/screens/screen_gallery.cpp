// Draws every screen template in a window and saves one picture per screen, for looking at the
// layouts (run under Xvfb): screen_gallery OUT_DIR [WIDTHxHEIGHT [SIDE_INSET]], SIDE_INSET being the
// pixels a phone's notch keeps clear at the left and right edges.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/input.h"
#include "platform/render.h"
#include "platform/render_components.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "platform/window.h"
#include "screens/framework/GUIController.h"
#include "screens/framework/GUINamesVesmar.h"
#include "screens/loading/LoadingGUIVesmar.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: screen_gallery OUT_DIR [WIDTHxHEIGHT [SIDE_INSET]]\n");
    return 2;
  }
  WindowSettings settings;
  settings.title = "screen_gallery";
  settings.vsync = false;
  settings.targetFrameRate = 0;
  if (argc > 2) std::sscanf(argv[2], "%dx%d", &settings.width, &settings.height);
  if (argc > 3) settings.safeInsets.left = settings.safeInsets.right = std::strtof(argv[3], nullptr);
  auto window = CreateSdlWindow(settings);
  if (!window) return 1;
  auto renderer = CreateGlRenderer();
  if (!renderer) return 1;
  Resources::SetRoot(HIDEOUT_RESOURCES_DIR);
  std::filesystem::create_directories(argv[1]);

  // A scene behind the screens, as in the game.
  GameObject* floor = GetWorld().CreateObject("Floor");
  floor->transform->SetPosition({0, -1, 8});
  floor->transform->SetLocalScale({6, 0.2f, 6});
  floor->AddComponent<MeshRenderer>();
  GUIController* gui = GetWorld().CreateObject("GUIController")->AddComponent<GUIController>();
  InputState input;
  UiDrawList list;
  Camera camera;
  camera.clearColor = Color(0.52f, 0.74f, 0.92f, 1);  // the sky of the maps
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) {
      window->PollEvents(input);
      renderer->SetScreenSize(window->Size(), window->DrawableSize());
      UserInterface::BeginFrame(input, window->Size(), window->SafeArea());
      GetWorld().Step(1.0f / 60);
      UserInterface::Build(list);
      SceneRenderer::Render(*renderer, camera, &list);
      if (i + 1 < n) window->SwapBuffers();
    }
  };
  frames(1);
  int failures = 0;
  for (const char* name : GUINamesVesmar::All) {
    if (std::string(name) == GUINamesVesmar::GamePlay || std::string(name) == GUINamesVesmar::Loading) continue;
    gui->ShowGUI(name);
    frames(40);
    ImagePtr shot = renderer->ReadPixels();
    std::string path = std::string(argv[1]) + "/" + name + ".png";
    if (!shot || !SavePng(*shot, path)) ++failures;
    window->SwapBuffers();
    gui->HideGUI(name);
    frames(40);
  }
  // The loading overlay at a map load, half way through its joining list.
  if (GameObject* overlay = GetWorld().Instantiate(Prefab{"GUI/LoadingGUI"})) {
    if (auto* loading = overlay->GetComponent<LoadingGUIVesmar>()) {
      loading->MapLoad({"Nova", "Rex", "Kiki", "Bolt", "Mira", "Juno", "Pip"});
      frames(150);
      ImagePtr shot = renderer->ReadPixels();
      if (!shot || !SavePng(*shot, std::string(argv[1]) + "/LoadingGUI_map.png")) ++failures;
    }
  }
  GetWorld().Clear();
  return failures == 0 ? 0 : 1;
}
