// The widget tree's cost: layout, pointer events and building the draw list of a full screen of
// widgets (Google Benchmark, headless), then, when a display is there (run it under xvfb-run),
// frames per second at 1280x720 with that screen over the largest map and 20 monster pictures,
// with the CPU time per frame spent in the widget tree and in rendering.
//   xvfb-run -a -s "-screen 0 1280x720x24" bench_ui
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "platform/input.h"
#include "platform/log.h"
#include "platform/render.h"
#include "platform/render_components.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/scene_loading.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "platform/window.h"

namespace {

// Builds a shop-like screen in code and measures what it costs, first headless and then in a real
// window. Every widget is made by Widget, which attaches it to its parent before setting anchors,
// pivot, size and position. The headless benchmarks wrap the screen in a Fixture and time layout,
// a dragged frame and draw list building separately. After them main calls RunWindowFigures, which
// uses RunFrames on three setups: widgets alone, a map with monsters, and that same map with
// widgets on top. The world and the widget tree are global, so ResetWorld has to separate one
// setup from the next.
GameObject* Widget(GameObject* parent, const char* name, Vector2 aMin, Vector2 aMax, Vector2 pivot, Vector2 pos,
                   Vector2 size) {
  GameObject* go = GetWorld().CreateObject(name);
  if (parent) go->transform->SetParent(parent->transform, false);
  auto* r = go->AddComponent<RectTransform>();
  r->SetAnchors(aMin, aMax);
  r->SetPivot(pivot, false);
  r->SetSizeDelta(size);
  r->SetAnchoredPosition(pos);
  return go;
}
// Anchors at opposite corners with a zero size make the child fill its parent, whatever size the
// parent gets.
GameObject* Stretch(GameObject* parent, const char* name) {
  return Widget(parent, name, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
}
Text* Label(GameObject* parent, const std::string& text, int size, TextAnchor a, bool bold = false) {
  auto* t = Stretch(parent, "Label")->AddComponent<Text>();
  t->text = text;
  t->fontSize = size;
  t->alignment = a;
  t->fontStyle = bold ? FontStyle::Bold : FontStyle::Normal;
  // Labels cover their whole parent, so they must not catch the pointer meant for the button or
  // toggle beneath.
  t->raycastTarget = false;
  return t;
}

// A shop-like screen: header with a coin counter, a scrolled grid of 24 cells (panel, icon, filled
// progress, name, rich-text price, buy button with label), a tab row of toggles and a bottom bar.
GameObject* BuildFullScreen() {
  GameObject* canvas = Widget(nullptr, "FullScreen", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  canvas->AddComponent<Canvas>()->sortOrder = 50;
  auto* scaler = canvas->AddComponent<CanvasScaler>();
  scaler->referenceResolution = {1280, 720};
  // Matching height alone means the scale follows the screen's height; at 1280x720 it is 1 and the
  // sizes below are pixels.
  scaler->matchWidthOrHeight = 1;
  canvas->AddComponent<Image>()->color = {0.08f, 0.09f, 0.13f, 0.55f};

  GameObject* header = Widget(canvas, "Header", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 90});
  header->AddComponent<Image>()->color = {0.15f, 0.17f, 0.25f, 1};
  Label(header, "SHOP", 44, TextAnchor::MiddleCenter, true);
  GameObject* coins = Widget(header, "Coins", {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-20, 0}, {220, 56});
  coins->AddComponent<Image>()->color = {0.1f, 0.1f, 0.1f, 0.6f};
  Label(coins, "<color=#FFD23C>12 450</color> coins", 26, TextAnchor::MiddleCenter);

  GameObject* tabs = Widget(canvas, "Tabs", {0, 1}, {1, 1}, {0.5f, 1}, {0, -100}, {-80, 60});
  auto* row = tabs->AddComponent<HorizontalLayoutGroup>();
  row->spacing = 12;
  row->childControlWidth = row->childControlHeight = true;
  auto* group = tabs->AddComponent<ToggleGroup>();
  const char* tabNames[] = {"Skins", "Hats", "Pets", "Weapons", "Boosters"};
  for (int i = 0; i < 5; ++i) {
    GameObject* tab = Widget(tabs, "Tab", {0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {100, 60});
    tab->AddComponent<Image>()->color = {0.22f, 0.26f, 0.38f, 1};
    auto* toggle = tab->AddComponent<Toggle>();
    // Just the first tab is switched on, so the group starts with a single choice.
    toggle->isOn = i == 0;
    toggle->SetGroup(group);
    Label(tab, tabNames[i], 24, TextAnchor::MiddleCenter, true);
  }

  // With stretched anchors the size is relative to the canvas: at 1280x720 the view is 1200x400,
  // centred 30 below the middle. That leaves room for the header and tabs above and the bar below.
  GameObject* view = Widget(canvas, "View", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -30}, {-80, -320});
  view->AddComponent<Image>()->color = {0, 0, 0, 0.2f};
  view->AddComponent<RectMask2D>();
  GameObject* content = Widget(view, "Content", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0});
  auto* grid = content->AddComponent<GridLayoutGroup>();
  grid->cellSize = {180, 150};
  grid->spacing = {14, 14};
  grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  grid->constraintCount = 6;
  // The content's height comes from its cells: 24 in 6 columns make 4 rows, 4 * 150 + 3 * 14 =
  // 642. That is taller than the 400 high view, so the grid really scrolls. The width, 6 * 180 + 5
  // * 14 = 1150, fits without horizontal scrolling.
  content->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  auto* scroll = view->AddComponent<ScrollRect>();
  scroll->content = content->GetComponent<RectTransform>();
  scroll->horizontal = false;
  for (int i = 0; i < 24; ++i) {
    GameObject* cell = Widget(content, "Cell", {0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {1, 1});
    cell->AddComponent<Image>()->color = {0.2f, 0.23f, 0.33f, 1};
    GameObject* icon = Widget(cell, "Icon", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -8}, {70, 70});
    auto* ring = icon->AddComponent<Image>();
    ring->type = ImageType::Filled;
    // Runs from 0.05 to 0.95, so no ring is quite empty or full and each needs partly filled
    // geometry. Cell 23 gets 0.3 + 0.05 = 0.35.
    ring->fillAmount = (i % 10) / 10.0f + 0.05f;
    ring->color = {0.3f, 0.85f, 0.5f, 1};
    GameObject* name = Widget(cell, "Name", {0, 0}, {1, 0}, {0.5f, 0}, {0, 40}, {-10, 26});
    Label(name, "Item " + std::to_string(i + 1), 20, TextAnchor::MiddleCenter);
    GameObject* buy = Widget(cell, "Buy", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 6}, {140, 32});
    buy->AddComponent<Image>()->color = {0.98f, 0.62f, 0.12f, 1};
    buy->AddComponent<Button>();
    // The colour and bold tags are there to include rich-text parsing in the cost.
    Label(buy, "<color=#FFFFFF>" + std::to_string(100 * (i + 1)) + "</color> <b>BUY</b>", 18, TextAnchor::MiddleCenter);
  }

  GameObject* bar = Widget(canvas, "Bar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 80});
  bar->AddComponent<Image>()->color = {0.15f, 0.17f, 0.25f, 1};
  auto* barRow = bar->AddComponent<HorizontalLayoutGroup>();
  barRow->padding = {20, 20, 10, 10};
  barRow->spacing = 16;
  barRow->childControlWidth = barRow->childControlHeight = true;
  const char* buttons[] = {"Home", "Quests", "Spin", "Rewards", "Settings"};
  for (const char* b : buttons) {
    GameObject* go = Widget(bar, b, {0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {100, 60});
    go->AddComponent<Image>()->color = {0.3f, 0.5f, 0.95f, 1};
    go->AddComponent<Button>();
    go->AddComponent<Shadow>();
    Label(go, b, 24, TextAnchor::MiddleCenter, true);
  }
  // Lays the tree out once so that rectangles exist before the first measurement;
  // BM_WidgetBuildDrawList makes no layout call of its own.
  UserInterface::Layout();
  return canvas;
}

// Gives a benchmark a world holding nothing but the screen, and empties it again on leaving the
// scope. The screen size has to be set before building, because BuildFullScreen ends with a
// layout.
struct Fixture {
  Fixture() {
    ResetWorld();
    UiScreen::SetSize(1280, 720);
    BuildFullScreen();
  }
  ~Fixture() { ResetWorld(); }
};

void BM_WidgetLayout(benchmark::State& state) {
  Fixture f;
  // Nothing changes between passes, so this is the cost of laying out a tree that is already
  // settled.
  for (auto _ : state) UserInterface::Layout();
  state.counters["rects"] = UserInterface::Stats().rectsLaidOut;
}
BENCHMARK(BM_WidgetLayout)->Unit(benchmark::kMicrosecond);

// Layout plus pointer events with a finger dragging the grid.
void BM_WidgetFrameWithDrag(benchmark::State& state) {
  Fixture f;
  InputState input;
  // The finger goes down once, inside the grid's view, and is never lifted, so the whole loop is
  // one long drag.
  input.TouchDown(0, {640, 360});
  float y = 360;
  for (auto _ : state) {
    input.BeginFrame();
    // Moves 3 units a frame up to 603, then jumps back to 300 with the finger still down. The drag
    // therefore never leaves the view or runs out, however many iterations are asked for.
    y = y > 600 ? 300 : y + 3;
    input.TouchMove(0, {640, y});
    UserInterface::BeginFrame(input, {1280, 720}, {0, 0, 1280, 720});
  }
}
BENCHMARK(BM_WidgetFrameWithDrag)->Unit(benchmark::kMicrosecond);

void BM_WidgetBuildDrawList(benchmark::State& state) {
  Fixture f;
  UiDrawList list;
  for (auto _ : state) UserInterface::Build(list);
  state.counters["graphics"] = UserInterface::Stats().graphics;
  state.counters["batches"] = UserInterface::Stats().batches;
  state.counters["vertices"] = UserInterface::Stats().vertices;
}
BENCHMARK(BM_WidgetBuildDrawList)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------------------------------------
// In a window

double ThreadCpuSeconds() {
  timespec ts{};
  // Counts time this thread spends running. Waiting, and work done on other threads such as a
  // graphics driver's, is left out, which is why wall time is reported beside it.
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return ts.tv_sec + ts.tv_nsec * 1e-9;
}
double WallSeconds() {
  // The steady clock never jumps with system time changes, but its start is arbitrary: only
  // differences between two calls mean anything.
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The largest map scene by file size (the build list's maps follow the main scene).
int LargestMap() {
  int best = -1;
  uintmax_t bestSize = 0;
  for (int i = 1; i < SceneManager::SceneCount(); ++i) {
    std::string file = Resources::Resolve("Scenes/" + SceneManager::SceneFile(i));
    if (file.empty()) continue;
    auto text = Resources::LoadText("Scenes/" + SceneManager::SceneFile(i));
    uintmax_t size = text ? text->size() : 0;
    // The strict comparison keeps the earlier of two equal maps, and a text that is empty or fails
    // to load, counted as 0, can't win. If nothing qualifies the result stays -1, which the caller
    // checks.
    if (size > bestSize) bestSize = size, best = i;
  }
  return best;
}

Bounds SceneBounds() {
  Bounds b{Vector3(0), Vector3(0)};
  bool any = false;
  std::vector<MeshRenderer*> renderers;
  for (int scene = 0; scene < SceneManager::SceneCount(); ++scene)
    for (GameObject* root : GetWorld().RootObjects(scene)) root->GetComponentsInChildren<MeshRenderer>(renderers);
  // Starts inside out, so the first accepted renderer replaces both corners.
  Vector3 lo(1e9f), hi(-1e9f);
  for (MeshRenderer* r : renderers) {
    Bounds rb = r->GetBounds();
    if (rb.Size().x > 200 || rb.Size().z > 200) continue;  // sky planes and the like
    lo = glm::min(lo, rb.Min());
    hi = glm::max(hi, rb.Max());
    any = true;
  }
  // Without an accepted renderer the corners are still inside out, so the zero-sized bounds at the
  // origin are returned instead.
  if (any) b = Bounds::FromMinMax(lo, hi);
  return b;
}

// Times are averages per measured frame in milliseconds; the counts describe the last frame alone.
struct WindowFigures {
  double fps = 0, uiCpuMs = 0, renderCpuMs = 0, uiWallMs = 0, renderWallMs = 0;
  int meshes = 0, uiBatches = 0, drawCalls = 0;
};

WindowFigures RunFrames(IWindow& window, IRenderer& renderer, const Camera& camera, int frames) {
  InputState input;
  UiDrawList list;
  WindowFigures f;
  double uiCpu = 0, renderCpu = 0, uiWall = 0, renderWall = 0;
  const int warmup = 20;
  double start = 0;
  for (int i = 0; i < warmup + frames; ++i) {
    // The first 20 frames are drawn in full but thrown away, so one-time work such as uploads
    // doesn't weigh on the averages. The clock and the sums restart before frame 20 does any work.
    if (i == warmup) {
      start = WallSeconds();
      uiCpu = renderCpu = uiWall = renderWall = 0;
    }
    window.PollEvents(input);
    Vector2 size = window.Size();
    renderer.SetScreenSize(size, window.DrawableSize());
    // Five time marks cut the frame into four parts. Widget time is the first and third, rendering
    // is the fourth, and the world step between marks 1 and 2 belongs to neither. With marks at 0,
    // 1, 3, 4 and 9 ms, widgets get 1 + 1 = 2 ms and rendering gets 5 ms.
    double c0 = ThreadCpuSeconds(), w0 = WallSeconds();
    UserInterface::BeginFrame(input, size, window.SafeArea());
    double c1 = ThreadCpuSeconds(), w1 = WallSeconds();
    GetWorld().Step(1.0f / 60);
    double c2 = ThreadCpuSeconds(), w2 = WallSeconds();
    UserInterface::Build(list);
    double c3 = ThreadCpuSeconds(), w3 = WallSeconds();
    SceneRenderer::Render(renderer, camera, &list);
    // The swap is inside the rendering figure, so time blocked in it shows up in wall time rather
    // than CPU time.
    window.SwapBuffers();
    double c4 = ThreadCpuSeconds(), w4 = WallSeconds();
    uiCpu += (c1 - c0) + (c3 - c2);
    uiWall += (w1 - w0) + (w3 - w2);
    renderCpu += c4 - c3;
    renderWall += w4 - w3;
  }
  double elapsed = WallSeconds() - start;
  // Uses the whole loop, including event polling and the world step, so it can't be worked out
  // from the widget and rendering times: 300 frames in 2 s give 150.
  f.fps = frames / elapsed;
  f.uiCpuMs = uiCpu / frames * 1000;
  f.renderCpuMs = renderCpu / frames * 1000;
  f.uiWallMs = uiWall / frames * 1000;
  f.renderWallMs = renderWall / frames * 1000;
  f.meshes = renderer.Stats().meshesSubmitted;
  f.uiBatches = renderer.Stats().uiBatches;
  f.drawCalls = renderer.Stats().drawCalls;
  return f;
}

void Print(const char* what, const WindowFigures& f) {
  std::printf("%-44s %7.1f fps | widget tree %6.3f ms CPU (%6.3f wall) | rendering %6.3f ms CPU (%6.3f wall) | "
              "%d meshes, %d ui batches, %d draw calls\n",
              what, f.fps, f.uiCpuMs, f.uiWallMs, f.renderCpuMs, f.renderWallMs, f.meshes, f.uiBatches, f.drawCalls);
}

void RunWindowFigures() {
  if (!std::getenv("DISPLAY")) {
    std::printf("no display: window figures skipped (run under xvfb-run -a -s \"-screen 0 1280x720x24\")\n");
    return;
  }
  WindowSettings settings;
  settings.title = "bench_ui";
  // Waiting for the display would hold the frame rate at its refresh rate and hide the differences
  // being measured.
  settings.vsync = false;
  settings.targetFrameRate = 0;
  auto window = CreateSdlWindow(settings);
  if (!window) return;
  // Declared after the window, so it is destroyed first, while the window it draws to still
  // exists.
  auto renderer = CreateGlRenderer();
  if (!renderer) return;
  std::printf("renderer: %s, window %.0fx%.0f\n", renderer->Name().c_str(), window->Size().x, window->Size().y);
  const int frames = 300;

  ResetWorld();
  BuildFullScreen();
  Camera empty;
  Print("full screen of widgets, empty scene", RunFrames(*window, *renderer, empty, frames));

  // Removes the widgets of the first run, so the next figure shows the map and monsters alone.
  ResetWorld();
  int map = LargestMap();
  if (map < 0 || !SceneManager::LoadScene(map)) {
    std::printf("no map scene could be loaded: map figures skipped\n");
    return;
  }
  Bounds b = SceneBounds();
  // 20 monster pictures spread over the map, as many seekers would be.
  const char* faces[] = {"Textures/Faces/Brute", "Textures/Faces/Cackler", "Textures/Faces/Chirper",
                         "Textures/Faces/Hisser", "Textures/Faces/Phantom", "Textures/Faces/Roarer",
                         "Textures/Faces/Robot", "Textures/Faces/Screamer"};
  for (int i = 0; i < 20; ++i) {
    GameObject* m = GetWorld().CreateObject("Monster");
    // Kept inactive until texture, size and position are set, so the picture never becomes active
    // half configured.
    m->SetActive(false);
    auto* bb = m->AddComponent<BillboardRenderer>();
    bb->texture = std::string(faces[i % 8]) + ".png";
    bb->size = {2, 2};
    // Twenty steps of 0.314 make about one full turn. The radius grows meanwhile from 0.3 to 0.87
    // of the map's shorter half-width, so the monsters form a spiral that stays within the bounds.
    float a = i * 0.314f;
    float r = std::min(b.extents.x, b.extents.z) * (0.3f + 0.03f * i);
    // The centre minus the half-height is the map's lowest point, so the pictures sit 2.5 m above
    // it.
    m->transform->SetPosition(b.center + Vector3(std::cos(a) * r, 1.5f - b.extents.y + 1, std::sin(a) * r));
    m->SetActive(true);
  }
  Camera overview;
  float reach = std::max(b.extents.x, b.extents.z);
  // Looks down at the map from above and behind, scaled to its size. For a reach of 50 m the
  // camera is 55 m up and 65 m back, about 85 m from the centre, and the far plane at 300 m takes
  // in the far side.
  overview.position = b.center + Vector3(0, reach * 1.1f, -reach * 1.3f);
  overview.rotation = glm::quatLookAtLH(glm::normalize(b.center - overview.position), Vector3(0, 1, 0));
  overview.farClip = reach * 6;
  std::string what = "map " + SceneManager::SceneFile(map) + " + 20 monsters, no widgets";
  Print(what.c_str(), RunFrames(*window, *renderer, overview, frames));
  // Added to the same world and seen by the same camera, so the difference from the previous line
  // is the cost of the widgets.
  BuildFullScreen();
  what = "map " + SceneManager::SceneFile(map) + " + 20 monsters + widgets";
  Print(what.c_str(), RunFrames(*window, *renderer, overview, frames));
  ResetWorld();
}

}  // namespace

int main(int argc, char** argv) {
  Log::SetEnabled(false);
#ifdef HIDEOUT_RESOURCES_DIR
  // Has to come before anything loads a scene, text or texture by its relative path.
  Resources::SetRoot(HIDEOUT_RESOURCES_DIR);
#endif
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // Runs outside the benchmark library, so its command-line options, such as a filter, have no
  // effect on these figures.
  RunWindowFigures();
  return 0;
}
