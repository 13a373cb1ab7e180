/*
 * Keeps one shared record of the minimap's picture, its world area, its visibility and the enabled
 * icons, and paints a top-down picture of a scene in software. Icons join the record in OnEnable
 * and leave it in OnDisable, while the static Minimap functions read and write the rest. Baking
 * does not touch that record: mesh renderers become coloured four-cornered faces, painted from
 * lowest to highest into a bitmap that is handed back. A caller passes the bitmap to SetMapPicture
 * together with the area it was baked for, because ToPicture maps world positions through the
 * stored area.
 */
#include <algorithm>
#include <array>
#include <cmath>

#include "platform/component_registry.h"
#include "platform/minimap.h"
#include "platform/render_components.h"

namespace {
// The icon pointers do not own their components, so each has to leave the list before its
// component goes away.
struct State {
  ImagePtr picture;
  Bounds area;
  bool visible = false;
  std::vector<MinimapIcon*> icons;
};
// Built on first use, so static initialisers elsewhere can call it whatever order they run in.
State& S() {
  static State s;
  return s;
}
// The lambda runs during static initialisation to register the reset; the bool only gives it
// something to initialise.
const bool resetHook = [] {
  AddWorldResetHook([] {
    S().icons.clear();
    S().picture.reset();
    S().visible = false;
  });
  return true;
}();

// A top face to paint: its corners in picture pixels, its height and colour.
struct Face {
  std::array<Vector2, 4> corners;
  float top;
  Color color;
};

// For the square (0,0) (4,0) (4,4) (0,4), point (1,1) gives positive cross products throughout,
// while (5,1) gives 4 on the first edge and -4 on the second, so it is outside. A point on an edge
// counts for neither side and is kept.
bool Inside(const std::array<Vector2, 4>& q, Vector2 p) {
  // Convex quad in either winding: p is inside when it is on the same side of every edge.
  int pos = 0, neg = 0;
  for (int i = 0; i < 4; ++i) {
    Vector2 a = q[i], b = q[(i + 1) % 4];
    float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    if (cross > 1e-6f) ++pos;
    if (cross < -1e-6f) ++neg;
  }
  return pos == 0 || neg == 0;
}

// Overwrites whatever is already there, without blending or a depth test, so the order of calls
// decides which face shows.
void Paint(Bitmap& img, const Face& f) {
  float minX = f.corners[0].x, maxX = minX, minY = f.corners[0].y, maxY = minY;
  for (const Vector2& c : f.corners) {
    minX = std::min(minX, c.x), maxX = std::max(maxX, c.x);
    minY = std::min(minY, c.y), maxY = std::max(maxY, c.y);
  }
  // Clipping to the image keeps the writes in range. A face wholly outside ends up with a start
  // past its end, and the loops do not run.
  int x0 = std::max(0, static_cast<int>(std::floor(minX))), x1 = std::min(img.width - 1, static_cast<int>(std::ceil(maxX)));
  int y0 = std::max(0, static_cast<int>(std::floor(minY))), y1 = std::min(img.height - 1, static_cast<int>(std::ceil(maxY)));
  // Adding 0.5 rounds to the nearest step instead of down: 0.5 becomes 128.
  auto byte = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      if (!Inside(f.corners, Vector2(x + 0.5f, y + 0.5f))) continue;
      uint8_t* px = &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
      px[0] = byte(f.color.r), px[1] = byte(f.color.g), px[2] = byte(f.color.b), px[3] = 255;
    }
}
}  // namespace

// --- MinimapIcon ---
void MinimapIcon::Awake() { shown = startShown; }
// Every enabling starts again from startShown, so an earlier ShowIcon or DestroyIcon does not
// carry over.
void MinimapIcon::OnEnable() {
  destroyed = false;
  dead = false;
  shown = startShown;
  S().icons.push_back(this);
}
void MinimapIcon::OnDisable() { std::erase(S().icons, this); }
void MinimapIcon::ShowIcon(bool show) {
  shown = show;
  if (show) destroyed = dead = false;
}
// Only a flag is set. The icon stays in the live list until it is disabled, and ShowIcon(true)
// clears both flags.
void MinimapIcon::DestroyIcon(bool immediately) {
  if (immediately) destroyed = true;
  else dead = true;
}
const std::vector<MinimapIcon*>& MinimapIcon::Live() { return S().icons; }

HIDEOUT_COMPONENT(MinimapIcon) {
  type.Field("color", &MinimapIcon::color)
      .Field("sprite", &MinimapIcon::sprite)
      .Field("size", &MinimapIcon::size)
      .Field("rotateWithObject", &MinimapIcon::rotateWithObject)
      .Field("startShown", &MinimapIcon::startShown)
      .Field("deadColor", &MinimapIcon::deadColor);
}

// --- Minimap ---
void Minimap::SetMapPicture(ImagePtr picture, const Bounds& worldArea) {
  S().picture = std::move(picture);
  S().area = worldArea;
}
const ImagePtr& Minimap::MapPicture() { return S().picture; }
const Bounds& Minimap::MapArea() { return S().area; }
void Minimap::SetVisible(bool visible) { S().visible = visible; }
bool Minimap::Visible() { return S().visible; }
// Gives fractions of the area, x growing east and y growing north. With x from -50 to 50, a world
// x of 25 gives 75 / 100 = 0.75. Positions outside the area are not clamped, and an axis without
// extent gives the middle.
Vector2 Minimap::ToPicture(const Vector3& world) {
  const Bounds& a = S().area;
  Vector3 lo = a.Min(), size = a.Size();
  return Vector2(size.x > 0 ? (world.x - lo.x) / size.x : 0.5f, size.z > 0 ? (world.z - lo.z) / size.z : 0.5f);
}

// --- baking ---
namespace {
bool InScene(const Renderer* r, int sceneIndex) { return sceneIndex < 0 || r->gameObject->SceneIndex() == sceneIndex; }
bool Flat(const Renderer* r) { return dynamic_cast<const BillboardRenderer*>(r) == nullptr; }
}  // namespace

Bounds SceneDrawnArea(int sceneIndex, float margin) {
  bool any = false;
  Vector3 lo(0), hi(0);
  for (const Renderer* r : SceneRenderer::Renderers()) {
    if (!InScene(r, sceneIndex) || !dynamic_cast<const MeshRenderer*>(r) || !Flat(r)) continue;
    Bounds b = r->GetBounds();
    // The first box seeds both corners; otherwise the world origin would always be part of the
    // area.
    if (!any) lo = b.Min(), hi = b.Max(), any = true;
    lo = glm::min(lo, b.Min()), hi = glm::max(hi, b.Max());
  }
  if (!any) return Bounds{};
  return Bounds::FromMinMax(lo - Vector3(margin, 0, margin), hi + Vector3(margin, 0, margin));
}

// The longer side gets the requested number of pixels and the other keeps the proportion: 100 by
// 50 metres at 256 pixels gives 256 by 128. An empty area or a pixel count of zero or less gives
// null.
ImagePtr BakeMinimapPicture(const Bounds& worldArea, int pixels, int sceneIndex) {
  Vector3 lo = worldArea.Min(), size = worldArea.Size();
  if (pixels <= 0 || size.x <= 0 || size.z <= 0) return nullptr;
  float perMetre = static_cast<float>(pixels) / std::max(size.x, size.z);
  auto img = std::make_shared<Bitmap>();
  img->width = std::max(1, static_cast<int>(std::lround(size.x * perMetre)));
  img->height = std::max(1, static_cast<int>(std::lround(size.z * perMetre)));
  // Starts with alpha 0, so pixels that no face covers stay transparent.
  img->rgba.assign(static_cast<size_t>(img->width) * img->height * 4, 0);
  // Picture rows go from north (top row) to south.
  auto toPixel = [&](const Vector3& w) { return Vector2((w.x - lo.x) * perMetre, (lo.z + size.z - w.z) * perMetre); };

  std::vector<Face> faces;
  float minTop = 1e9f, maxTop = -1e9f;
  for (const Renderer* r : SceneRenderer::Renderers()) {
    const auto* mesh = dynamic_cast<const MeshRenderer*>(r);
    if (!mesh || !Flat(r) || !InScene(r, sceneIndex)) continue;
    Face f;
    Bounds b = r->GetBounds();
    f.top = b.Max().y;
    f.color = r->GetMaterial() ? r->GetMaterial()->GetColor() : r->color;
    // A box uses the four transformed corners of its top, so a turned box keeps its true outline.
    // Other meshes are drawn as the rectangle of their world bounds.
    if (mesh->mesh == "box") {
      const Transform* t = r->transform;
      const Vector3 local[4] = {{-0.5f, 0.5f, -0.5f}, {0.5f, 0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, {-0.5f, 0.5f, 0.5f}};
      for (int i = 0; i < 4; ++i) f.corners[i] = toPixel(t->TransformPoint(local[i]));
    } else {
      Vector3 a = b.Min(), c = b.Max();
      f.corners = {toPixel({a.x, 0, a.z}), toPixel({c.x, 0, a.z}), toPixel({c.x, 0, c.z}), toPixel({a.x, 0, c.z})};
    }
    minTop = std::min(minTop, f.top), maxTop = std::max(maxTop, f.top);
    faces.push_back(f);
  }
  // Low faces go first so that higher ones cover them; the stable sort keeps renderer order
  // between equal heights.
  std::stable_sort(faces.begin(), faces.end(), [](const Face& a, const Face& b) { return a.top < b.top; });
  // The lower limit avoids dividing by zero when all tops are level. With tops from 0 to 3, a face
  // at 1.5 gets a shade of 0.7 + 0.15 = 0.85.
  float range = std::max(0.01f, maxTop - minTop);
  for (Face& f : faces) {
    float shade = 0.7f + 0.3f * (f.top - minTop) / range;  // higher is lighter: walls read over floors
    f.color = Color(f.color.r * shade, f.color.g * shade, f.color.b * shade, 1);
    Paint(*img, f);
  }
  return img;
}
