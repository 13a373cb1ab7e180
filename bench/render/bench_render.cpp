// The cost of the sun's shadows in the window: one frame of a real map seen from a Hider's eye,
// drawn with shadows (high quality) and without (low), with only the map and with characters
// standing in it. Needs a display (xvfb-run -a build/bench/render/bench_render). The ratios of one
// run are what to read (the machine is shared): high / low, and match / map only. Times are wall
// times a frame; "CPU" is the processor time of all the process's threads, the software
// renderer's included. BENCH_RENDER_WIDE=1 draws at 2400x1080 (on a screen that large) instead
// of 1280x720.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "platform/camera_math.h"
#include "platform/input.h"
#include "platform/input_access.h"
#include "platform/render.h"
#include "platform/render_components.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/scene_loading.h"
#include "platform/window.h"

namespace {

std::unique_ptr<IWindow> window;
std::unique_ptr<IRenderer> renderer;
Camera eye;
std::vector<GameObject*> crowd;

int SceneIndex(const std::string& file) {
  for (int i = 0; i < SceneManager::SceneCount(); ++i)
    if (SceneManager::SceneFile(i) == file) return i;
  return -1;
}

bool SetUpOnce() {
  if (renderer) return true;
  Resources::SetRoot(HIDEOUT_RESOURCES_DIR);
  ResetWorld();
  WindowSettings settings;
  settings.vsync = false;
  settings.targetFrameRate = 0;
  if (std::getenv("BENCH_RENDER_WIDE")) {
    settings.width = 2400;
    settings.height = 1080;
  }
  window = CreateSdlWindow(settings);
  if (!window) return false;
  renderer = CreateGlRenderer();
  if (!renderer) return false;
  // A sky and sun (the defaults of the scene settings), then the map.
  GetWorld().CreateObject("Sky")->AddComponent<RenderSettings>();
  if (!SceneManager::LoadScene(SceneIndex("School.json"))) return false;
  GetWorld().Step(1.0f / 60);
  GameObject* map = GetWorld().Find("Map");
  Transform* spawn = map ? map->transform->Find("Points/Hider/H01") : nullptr;
  eye.position = (spawn ? spawn->Position() : Vector3(0.0f)) + Vector3(0, 1.6f, 0);
  eye.rotation = glm::angleAxis(glm::radians(12.0f), Vector3(1, 0, 0));
  eye.fieldOfView = 70;
  // Eight people standing about in front of the eye.
  for (int i = 0; i < 8; ++i) {
    GameObject* body = GetWorld().Instantiate(Prefab{"Templates/Characters/HumanBody"});
    if (!body) break;
    body->transform->SetPosition(eye.position + Vector3(-6.0f + 1.7f * i, -1.6f, 6.0f + 1.3f * (i % 3)));
    crowd.push_back(body);
  }
  return true;
}

void Frame(benchmark::State& state) {
  if (!SetUpOnce()) {
    state.SkipWithError("no display or no OpenGL 3.3 context (run under xvfb-run)");
    return;
  }
  const bool shadows = state.range(0) != 0;
  const bool characters = state.range(1) != 0;
  SceneRenderer::SetShadowQuality(shadows ? 1 : 0);
  for (GameObject* g : crowd) g->SetActive(characters);
  const Vector2 size = std::getenv("BENCH_RENDER_WIDE") ? Vector2(2400, 1080) : Vector2(1280, 720);
  renderer->SetScreenSize(size, size);
  for (int i = 0; i < 3; ++i) {  // warm: uploads, shadow map
    SceneRenderer::Render(*renderer, eye);
    window->SwapBuffers();
  }
  for (auto _ : state) {
    window->PollEvents(FrameInput());
    SceneRenderer::Render(*renderer, eye);
    window->SwapBuffers();
  }
  state.counters["draw_calls"] = renderer->Stats().drawCalls;
  state.counters["shadow_draw_calls"] = renderer->Stats().shadowDrawCalls;
  state.SetLabel(std::string(shadows ? "shadows" : "no shadows") + (characters ? ", characters" : ", map only"));
}
// Alternating orders, so drift on a shared machine falls on both settings.
BENCHMARK(Frame)->Args({1, 1})->Args({0, 1})->Args({1, 0})->Args({0, 0})->Args({1, 1})->Args({0, 1})
    ->Unit(benchmark::kMillisecond)->MinTime(1.0)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
