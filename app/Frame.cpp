#include "app/Frame.h"

#include <algorithm>
#include <utility>
#include <cmath>
#include <string>

#include "app/DevOverlay.h"
#include "characters/player/GizmosDrawVesmar.h"
#include "characters/player/PlayerAttackRaycasterVesmar.h"
#include "platform/ads.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "platform/input_access.h"
#include "platform/navigation_components.h"
#include "platform/physics_components.h"
#include "platform/preferences.h"
#include "platform/render_components.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "platform/ui_draw.h"
#include "platform/virtual_camera.h"
#include "runtime/common/DevMode.h"
#include "runtime/ui_helpers/FpsLogger.h"

void StepFrame(float dt, const Vector2& screenSize, const Rect& safeArea) {
  // Widgets take their fingers before the world's Update, so touch regions can ask whether a
  // finger is over the user interface.
  UserInterface::BeginFrame(FrameInput(), screenSize, safeArea);
  // A full-screen ad takes the input: the widgets above saw it, the game sees none.
  InputState held;
  const bool adUp = AdNetwork().ShownAd().has_value();
  if (adUp) std::swap(held, FrameInput());
  GetWorld().Step(dt);
  if (adUp) std::swap(held, FrameInput());
  DevOverlayStep();
  const Camera view = MainCamera();
  Audio().SetListener(view.position, view.Forward(), view.Up());
  Audio().Update(Time::UnscaledDeltaTime());
  // The frame's changes to progress go to disk together, in one transaction (none: no cost).
  Preferences().Save();
}

Camera MainCamera() {
  if (GetWorld().Find("MainCamera")) return MainCameraView();
  Camera cam;  // no camera object yet: an overview of the origin
  cam.position = Vector3(0, 30, -40);
  cam.rotation = glm::angleAxis(glm::radians(35.0f), Vector3(1, 0, 0));
  return cam;
}

void BuildUi(UiDrawList& list) {
  UserInterface::Build(list);
  DevOverlayBuild(list);
}

// ---------------------------------------------------------------------------------------------
// Developer overlay

namespace {
DevOverlayMode g_mode = DevOverlayMode::Off;

FpsLogger& Counter() {
  static FpsLogger* logger = [] {
    auto* l = new FpsLogger();
    l->showFps = true;
    l->showAvarage = true;
    return l;
  }();
  return *logger;
}

void BoxLines(IRenderer& r, const Bounds& b, const Color& c) {
  Vector3 lo = b.Min(), hi = b.Max();
  Vector3 p[8];
  for (int i = 0; i < 8; ++i) p[i] = {(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
  static const int edges[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3},
                                   {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
  for (auto& e : edges) r.SubmitLine(p[e[0]], p[e[1]], c, true);
}

void RingLines(IRenderer& r, Vector3 centre, float radius, const Color& c) {
  constexpr int kSegments = 24;
  for (int axis = 0; axis < 3; ++axis)
    for (int i = 0; i < kSegments; ++i) {
      float a0 = 6.2831853f * i / kSegments, a1 = 6.2831853f * (i + 1) / kSegments;
      auto at = [&](float a) {
        Vector3 o(0);
        o[(axis + 1) % 3] = std::cos(a) * radius;
        o[(axis + 2) % 3] = std::sin(a) * radius;
        return centre + o;
      };
      r.SubmitLine(at(a0), at(a1), c, true);
    }
}

// The walkable area as a grid draped over the navigation mesh: points sampled on the mesh every
// step across the colliders' extent, joined to their neighbours on the same surface. Sampled once
// per baked mesh (platform/navigation.h lists no polygons).
struct NavGrid {
  uint64_t hash = 0;
  std::vector<std::pair<Vector3, Vector3>> edges;
};

void SampleNavGrid(NavGrid& grid) {
  grid.edges.clear();
  grid.hash = NavMesh::Service().InputHash();
  Vector3 lo(1e9f), hi(-1e9f);
  for (Collider* c : Physics::AllColliders()) {
    if (c->isTrigger) continue;
    Bounds b = c->GetBounds();
    if (b.Size().x > 400 || b.Size().z > 400) continue;
    lo = glm::min(lo, b.Min());
    hi = glm::max(hi, b.Max());
  }
  if (lo.x > hi.x) return;
  float step = std::max(1.0f, std::sqrt((hi.x - lo.x) * (hi.z - lo.z) / 20000.0f));
  int nx = static_cast<int>((hi.x - lo.x) / step) + 1, nz = static_cast<int>((hi.z - lo.z) / step) + 1;
  int levels = std::clamp(static_cast<int>((hi.y - lo.y) / 3.0f) + 1, 1, 8);
  // Per cell, the mesh points found under it (one per floor).
  std::vector<std::vector<Vector3>> cells(static_cast<size_t>(nx) * nz);
  for (int i = 0; i < nx; ++i)
    for (int k = 0; k < nz; ++k)
      for (int l = 0; l < levels; ++l) {
        Vector3 q(lo.x + i * step, lo.y + l * 3.0f, lo.z + k * step);
        auto hit = NavMesh::SamplePosition(q, step * 0.5f);
        if (!hit) continue;
        if (std::fabs(hit->x - q.x) > step * 0.3f || std::fabs(hit->z - q.z) > step * 0.3f) continue;
        auto& cell = cells[static_cast<size_t>(i) * nz + k];
        bool known = false;
        for (const Vector3& p : cell) known = known || std::fabs(p.y - hit->y) < 1.0f;
        if (!known) cell.push_back(*hit);
      }
  auto join = [&](const std::vector<Vector3>& a, const std::vector<Vector3>& b) {
    for (const Vector3& p : a)
      for (const Vector3& q : b)
        if (std::fabs(p.y - q.y) < step * 0.6f) grid.edges.emplace_back(p, q);
  };
  for (int i = 0; i < nx; ++i)
    for (int k = 0; k < nz; ++k) {
      const auto& here = cells[static_cast<size_t>(i) * nz + k];
      if (i + 1 < nx) join(here, cells[static_cast<size_t>(i + 1) * nz + k]);
      if (k + 1 < nz) join(here, cells[static_cast<size_t>(i) * nz + k + 1]);
    }
}

void DrawWireframe(IRenderer& r) {
  static NavGrid grid;
  if (NavMesh::HasMesh()) {
    if (grid.hash != NavMesh::Service().InputHash()) SampleNavGrid(grid);
    for (auto& [a, b] : grid.edges)
      r.SubmitLine(a + Vector3(0, 0.05f, 0), b + Vector3(0, 0.05f, 0), Color(0.25f, 0.5f, 1, 0.7f), false);
  }
  for (Collider* c : Physics::AllColliders()) {
    if (!c->IsActiveAndEnabled()) continue;
    BoxLines(r, c->GetBounds(), c->isTrigger ? Color(1, 0.85f, 0.1f, 1) : Color(0.2f, 1, 0.3f, 1));
  }
  // Where each bot is heading, along the navigation mesh.
  std::vector<NavMeshAgent*> agents;
  for (int scene = -1; scene < 16; ++scene)
    for (GameObject* root : GetWorld().RootObjects(scene)) root->GetComponentsInChildren<NavMeshAgent>(agents);
  for (NavMeshAgent* a : agents) {
    auto dest = a->Destination();
    if (!dest || !a->IsActiveAndEnabled()) continue;
    NavPath path = NavMesh::CalculatePath(a->transform->Position(), *dest);
    for (size_t i = 1; i < path.corners.size(); ++i)
      r.SubmitLine(path.corners[i - 1] + Vector3(0, 0.1f, 0), path.corners[i] + Vector3(0, 0.1f, 0),
                   Color(0.2f, 0.8f, 1, 1), true);
  }
  for (const auto& m : GizmosDrawVesmar::Marks()) RingLines(r, m.centre, m.radius, m.color);
  for (const auto& l : PlayerAttackRaycasterVesmar::Lines()) r.SubmitLine(l.from, l.to, l.color, true);
}
}  // namespace

DevOverlayMode DevOverlayCurrentMode() { return g_mode; }

void SetDevOverlayMode(DevOverlayMode mode) {
  g_mode = mode;
  if (mode == DevOverlayMode::Wireframe) SceneRenderer::SetOverlay(DrawWireframe);
  else SceneRenderer::SetOverlay(nullptr);
}

void DevOverlayStep() {
  if (DevMode() && FrameInput().KeyPressed(Key::F3))
    SetDevOverlayMode(static_cast<DevOverlayMode>((static_cast<int>(g_mode) + 1) % 3));
  // The overlay counts real seconds, so a paused game still shows its frame rate.
  Counter().Tick(Time::UnscaledTime());
}

void DevOverlayBuild(UiDrawList& list) {
  if (g_mode == DevOverlayMode::Off) return;
  const FpsLogger& fps = Counter();
  const UiStats& ui = UserInterface::Stats();
  std::string details = "objects " + std::to_string(GetWorld().ObjectCount()) + "  widgets " +
                        std::to_string(ui.graphics) + "  ui batches " + std::to_string(ui.batches);
  if (g_mode == DevOverlayMode::Wireframe) details += "\ncolliders " + std::to_string(Physics::AllColliders().size());
  // Bottom-left corner: the screens keep their titles and counters along the top.
  float top = 8 + 72;
  UiDrawRect(list, {8, 8, 360, 72}, Color(0, 0, 0, 0.6f));
  std::string shown = fps.Shown().empty() ? "FPS: -" : fps.Shown();
  UiDrawText(list, shown, {16, top - 6}, 16, fps.Shown().empty() ? Color(1, 1, 1, 1) : fps.ShownColor(), true);
  UiDrawText(list, details, {160, top - 6}, 13, Color(0.9f, 0.9f, 0.9f, 1));
}
