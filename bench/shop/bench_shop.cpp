// The skin and hat shop's frame against the home screen's, on the real main scene: the shop adds
// one scene pass of its preview character into a small render texture and its widgets. Headless
// (Google Benchmark, the renderer that draws nothing): the frame's step, widget tree and scene
// submission; with a display (run it under xvfb-run), drawn frames with their CPU and wall time.
// Each prints the shop / home ratio of one run.
//   xvfb-run -a -s "-screen 0 1280x720x24" bench_shop
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <vector>

#include "platform/input.h"
#include "platform/input_access.h"
#include "platform/log.h"
#include "platform/preferences.h"
#include "platform/random.h"
#include "platform/render.h"
#include "platform/render_components.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/scene_loading.h"
#include "platform/ui.h"
#include "platform/ui_draw.h"
#include "platform/virtual_camera.h"
#include "platform/window.h"
#include "progression/store/DataManagerVesmar.h"
#include "screens/framework/GUIController.h"
#include "screens/framework/GUINamesVesmar.h"

namespace {

double ThreadCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}
double WallSeconds() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

// The main scene at its home screen; false when it does not get there.
bool StartAtHome(const std::function<void()>& frame) {
  ResetWorld();
  SetPreferences(CreateMemoryPreferences());
  Random::InitState(3);
  if (!SceneManager::LoadScene(0)) return false;
  for (int i = 0; i < 3000; ++i) {
    GUIController* gui = GUIController::Ins();
    DataManagerVesmar* store = DataManagerVesmar::Ins();
    auto home = gui ? gui->listGuis.find(GUINamesVesmar::Home) : decltype(gui->listGuis)::iterator{};
    if (store && store->IsDataLoaded && gui && home != gui->listGuis.end() && home->second->isOpenning) {
      for (int k = 0; k < 120; ++k) frame();  // the background map settles
      return true;
    }
    frame();
  }
  return false;
}

// Opens the skin and hat shop the way the home screen's button does and lets it slide in.
void OpenShop(const std::function<void()>& frame) {
  GUIController::Ins()->ShowGUI(GUINamesVesmar::Shop);
  for (int i = 0; i < 60; ++i) frame();
}

struct Headless {
  std::unique_ptr<IRenderer> renderer = CreateNullRenderer();
  UiDrawList list;
  void Frame() {
    UserInterface::BeginFrame(FrameInput(), {1280, 720}, {0, 0, 1280, 720});
    GetWorld().Step(1.0f / 60);
    list.Clear();
    UserInterface::Build(list);
    SceneRenderer::Render(*renderer, MainCameraView(), &list);
  }
};

// The preview's texture camera on or off (the shop's widgets and character stay).
void SetPreviewPass(bool on) {
  std::vector<TextureCamera*> cameras;
  for (GameObject* root : GetWorld().RootObjects(0)) root->GetComponentsInChildren<TextureCamera>(cameras, true);
  for (TextureCamera* c : cameras) c->SetEnabled(on);
}

void BM_Frame(benchmark::State& state, bool shop, bool preview = true) {
  Headless h;
  if (!StartAtHome([&] { h.Frame(); })) {
    state.SkipWithError("the main scene did not reach its home screen");
    return;
  }
  if (shop) OpenShop([&] { h.Frame(); });
  if (!preview) SetPreviewPass(false);
  for (auto _ : state) h.Frame();
  state.counters["meshes"] = h.renderer->Stats().meshesSubmitted;
  ResetWorld();
}
void BM_HomeFrame(benchmark::State& state) { BM_Frame(state, false); }
void BM_ShopFrame(benchmark::State& state) { BM_Frame(state, true); }
void BM_ShopFrameWithoutPreviewPass(benchmark::State& state) { BM_Frame(state, true, false); }
BENCHMARK(BM_HomeFrame)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_ShopFrame)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_ShopFrameWithoutPreviewPass)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

struct Figures {
  double cpuMs = 0, wallMs = 0;
  long passes = 0;
};

void RunWindowFigures() {
  if (!std::getenv("DISPLAY")) {
    std::printf("no display: window figures skipped (run under xvfb-run -a -s \"-screen 0 1280x720x24\")\n");
    return;
  }
  WindowSettings settings;
  settings.title = "bench_shop";
  settings.vsync = false;
  settings.targetFrameRate = 0;
  auto window = CreateSdlWindow(settings);
  auto renderer = window ? CreateGlRenderer() : nullptr;
  if (!renderer) return;
  std::printf("renderer: %s, window %.0fx%.0f\n", renderer->Name().c_str(), window->Size().x, window->Size().y);
  UiDrawList list;
  auto frame = [&] {
    window->PollEvents(FrameInput());
    renderer->SetScreenSize(window->Size(), window->DrawableSize());
    UserInterface::BeginFrame(FrameInput(), window->Size(), window->SafeArea());
    GetWorld().Step(1.0f / 60);
    list.Clear();
    UserInterface::Build(list);
    SceneRenderer::Render(*renderer, MainCameraView(), &list);
    window->SwapBuffers();
  };
  auto measure = [&](int frames) {
    Figures f;
    const double c0 = ThreadCpuSeconds(), w0 = WallSeconds();
    for (int i = 0; i < frames; ++i) frame();
    f.cpuMs = (ThreadCpuSeconds() - c0) / frames * 1000;
    f.wallMs = (WallSeconds() - w0) / frames * 1000;
    for (TextureCamera* c : TextureCamera::Enabled()) f.passes += c->PassesDrawn();
    return f;
  };
  if (!StartAtHome(frame)) {
    std::printf("the main scene did not reach its home screen: window figures skipped\n");
    return;
  }
  const int frames = 300;
  const Figures home = measure(frames);
  OpenShop(frame);
  const Figures shop = measure(frames);
  SetPreviewPass(false);
  const Figures bare = measure(frames);
  SetPreviewPass(true);
  const Figures again = measure(frames);
  std::printf("home frame                     %7.3f ms CPU, %7.3f ms wall\n", home.cpuMs, home.wallMs);
  std::printf("shop frame                     %7.3f ms CPU, %7.3f ms wall\n", shop.cpuMs, shop.wallMs);
  std::printf("shop frame, no preview pass    %7.3f ms CPU, %7.3f ms wall\n", bare.cpuMs, bare.wallMs);
  std::printf("shop frame again               %7.3f ms CPU, %7.3f ms wall (preview passes drawn: %ld)\n", again.cpuMs,
              again.wallMs, again.passes);
  std::printf("shop / home                    %7.2f CPU, %7.2f wall\n", shop.cpuMs / home.cpuMs, shop.wallMs / home.wallMs);
  std::printf("preview pass share of the shop %7.2f CPU, %7.2f wall\n", 1 - bare.cpuMs / again.cpuMs,
              1 - bare.wallMs / again.wallMs);
  ResetWorld();
}

}  // namespace

int main(int argc, char** argv) {
  Log::SetEnabled(false);
  Resources::SetRoot(HIDEOUT_RESOURCES_DIR);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  RunWindowFigures();
  return 0;
}
