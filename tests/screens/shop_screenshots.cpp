// Both shops as a player sees them, in a real window (run under Xvfb): the home screen's SHOP
// button opens the skin and hat shop, a locked hat is tried on, the second page of skins is
// shown, then the weapon shop with a locked weapon selected. Saves one PNG per moment into DIR.
//   shop_screenshots DIR [WIDTHxHEIGHT]
#include <cstdio>
#include <filesystem>
#include <string>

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
#include "progression/store/DataManagerVesmar.h"
#include "screens/framework/GUIController.h"
#include "screens/framework/GUINamesVesmar.h"

namespace {
// The button at `path` below the screen object, pressed as a finger would.
bool Press(const char* screen, const std::string& path) {
  GUIController* gui = GUIController::Ins();
  BaseGUI* s = gui ? gui->GetGUI(screen) : nullptr;
  Transform* t = s ? s->transform->Find(path) : nullptr;
  Button* b = t ? t->gameObject->GetComponent<Button>() : nullptr;
  if (!b || !b->gameObject->ActiveInHierarchy()) {
    std::fprintf(stderr, "no button %s/%s\n", screen, path.c_str());
    return false;
  }
  b->Press();
  return true;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: shop_screenshots DIR [WIDTHxHEIGHT]\n");
    return 2;
  }
  std::filesystem::create_directories(argv[1]);
  WindowSettings settings;
  settings.title = "shop_screenshots";
  settings.vsync = false;
  settings.targetFrameRate = 0;
  if (argc > 2) std::sscanf(argv[2], "%dx%d", &settings.width, &settings.height);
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
  const std::string size = std::to_string(settings.width) + "x" + std::to_string(settings.height);
  auto shot = [&](const char* name) {
    ImagePtr image = renderer->ReadPixels();
    std::string path = std::string(argv[1]) + "/" + name + "_" + size + ".png";
    bool ok = image && SavePng(*image, path);
    std::printf("%s %s\n", ok ? "saved" : "FAILED", path.c_str());
    window->SwapBuffers();
    return ok;
  };
  auto frames = [&](int n) { run.Frames(n); };

  frames(30);
  DataManagerVesmar* store = DataManagerVesmar::Ins();
  for (int i = 0; i < 1200 && !(store && store->IsDataLoaded); ++i) frames(1);
  frames(60 * 5);
  if (!store) return 1;
  store->SetCoin(1250);
  bool ok = Press(GUINamesVesmar::Home, "SafeArea/ShopButton");
  frames(60);
  ok &= shot("shop_skins");
  ok &= Press(GUINamesVesmar::Shop, "Content/Panel/HatsTab");
  frames(10);
  ok &= Press(GUINamesVesmar::Shop, "Content/Panel/Pager/Viewport/Pages/Page0/Item2");
  frames(40);
  ok &= shot("shop_hat_tried");
  ok &= Press(GUINamesVesmar::Shop, "Content/Panel/SkinsTab");
  frames(10);
  ok &= Press(GUINamesVesmar::Shop, "Content/Panel/NextButton");
  frames(60);
  ok &= shot("shop_skins_page2");
  ok &= Press(GUINamesVesmar::Shop, "Content/Panel/WeaponShopButton");
  frames(60);
  ok &= shot("weapon_shop");
  Application::SetWindow(nullptr);
  GetWorld().Clear();
  return ok ? 0 : 1;
}
