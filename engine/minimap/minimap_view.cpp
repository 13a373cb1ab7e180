/*
 * Draws the map picture into a UI widget, and the icons as a separate layer over it. Each draw or
 * query works out a fresh ViewFrame from the widget's rectangle, its range and the followed
 * object, and ToWorld and ToWidget convert through it in opposite directions. The picture pass
 * takes the widget's corners into the world, clips them to the mapped area and turns what is left
 * into textured triangles. The icon layer uses its view's frame rather than one of its own, so
 * that icons and picture line up.
 */
#include "platform/minimap_view.h"

#include <cmath>
#include <vector>

#include "platform/component_registry.h"

namespace {
// The two directions must stay unit length and at right angles, because ToWidget undoes ToWorld
// with plain dot products.
struct ViewFrame {
  Vector2 centre;     // of the widget, in widget space
  Vector2 half;       // half size, widget units
  float unitsPerMetre = 1;
  Vector2 origin;     // followed object, world x and z
  Vector2 forward{0, 1}, right{1, 0};  // world x/z directions of widget up and right
};

// Returns false when there is nothing to draw into, and the callers then give up. Range is the
// distance in metres from the centre to the nearer edge: a 200 by 100 widget with range 25 gets 50
// / 25 = 2 units per metre.
bool Frame(const MinimapView& v, ViewFrame& f) {
  Rect r = v.Rect() ? v.Rect()->GetRect() : ::Rect{};
  if (r.width <= 0 || r.height <= 0 || v.range <= 0) return false;
  f.half = Vector2(r.width, r.height) * 0.5f;
  f.centre = Vector2(r.x, r.y) + f.half;
  f.unitsPerMetre = std::min(f.half.x, f.half.y) / v.range;
  if (v.follow) {
    Vector3 p = v.follow->Position();
    f.origin = Vector2(p.x, p.z);
    if (v.rotateWithFollow) {
      Vector3 fw = v.follow->Forward();
      Vector2 d(fw.x, fw.z);
      float len = std::sqrt(d.x * d.x + d.y * d.y);
      // An object looking straight up or down has no ground heading, so the north-up defaults stay
      // in place.
      if (len > 1e-4f) {
        f.forward = d / len;
        f.right = Vector2(f.forward.y, -f.forward.x);  // x/z: right of north is east
      }
    }
  } else {
    Vector3 c = Minimap::MapArea().center;
    f.origin = Vector2(c.x, c.z);
  }
  return true;
}

Vector2 ToWorld(const ViewFrame& f, Vector2 widget) {
  Vector2 d = (widget - f.centre) / f.unitsPerMetre;
  return f.origin + f.right * d.x + f.forward * d.y;
}
// When the followed object faces east, forward is (1,0) and right is (0,-1), so a point 5 metres
// east lands straight above the centre.
Vector2 ToWidget(const ViewFrame& f, Vector2 world) {
  Vector2 d = world - f.origin;
  return f.centre + Vector2(d.x * f.right.x + d.y * f.right.y, d.x * f.forward.x + d.y * f.forward.y) * f.unitsPerMetre;
}

// Clips a convex polygon (world x/z) to the axis-aligned box [lo, hi].
std::vector<Vector2> ClipToBox(std::vector<Vector2> poly, Vector2 lo, Vector2 hi) {
  // Cuts the polygon along one line: inside corners are kept, and a new point is added wherever an
  // edge changes side. The crossing is only computed for ends on different sides, so its divisor
  // is not zero.
  auto clip = [&](auto inside, auto cross) {
    std::vector<Vector2> out;
    for (size_t i = 0; i < poly.size(); ++i) {
      Vector2 a = poly[i], b = poly[(i + 1) % poly.size()];
      bool ia = inside(a), ib = inside(b);
      if (ia) out.push_back(a);
      if (ia != ib) out.push_back(cross(a, b));
    }
    poly = std::move(out);
  };
  auto atX = [](float x) {
    return [x](Vector2 a, Vector2 b) { return a + (b - a) * ((x - a.x) / (b.x - a.x)); };
  };
  auto atY = [](float y) {
    return [y](Vector2 a, Vector2 b) { return a + (b - a) * ((y - a.y) / (b.y - a.y)); };
  };
  // Each pass cuts the result of the one before. A square from -5 to 5 cut at x = 0 keeps its two
  // right corners and gains two points halfway along its horizontal edges.
  clip([&](Vector2 p) { return p.x >= lo.x; }, atX(lo.x));
  if (!poly.empty()) clip([&](Vector2 p) { return p.x <= hi.x; }, atX(hi.x));
  if (!poly.empty()) clip([&](Vector2 p) { return p.y >= lo.y; }, atY(lo.y));
  if (!poly.empty()) clip([&](Vector2 p) { return p.y <= hi.y; }, atY(hi.y));
  return poly;
}
}  // namespace

// The position is also written when the point lies outside the widget and the result is false; it
// is left alone only when there is no frame.
bool MinimapView::WorldToWidget(const Vector3& world, Vector2& out) const {
  ViewFrame f;
  if (!Frame(*this, f)) return false;
  out = ToWidget(f, Vector2(world.x, world.z));
  Vector2 d = out - f.centre;
  return std::fabs(d.x) <= f.half.x && std::fabs(d.y) <= f.half.y;
}

void MinimapView::PopulateMesh(UiMesh& mesh) const {
  ViewFrame f;
  if (!Frame(*this, f)) return;
  const Vector2 lo = f.centre - f.half, hi = f.centre + f.half;
  const ImagePtr& picture = Minimap::MapPicture();
  if (!picture) return;
  const Bounds& area = Minimap::MapArea();
  // The corners go round the widget in order, as the clipper needs. Clipping happens in world
  // space because the area is axis-aligned there even when the view is turned.
  std::vector<Vector2> corners = {ToWorld(f, lo), ToWorld(f, {lo.x, hi.y}), ToWorld(f, hi), ToWorld(f, {hi.x, lo.y})};
  std::vector<Vector2> poly = ClipToBox(corners, {area.Min().x, area.Min().z}, {area.Max().x, area.Max().z});
  // Fewer than three corners means the view lies wholly off the mapped area.
  if (poly.size() < 3) return;
  // ToPicture grows northward while picture rows run from north to south, so the vertical
  // coordinate is flipped: the north edge, 1, becomes 0.
  auto vertex = [&](Vector2 world) {
    Vector2 pic = Minimap::ToPicture(Vector3(world.x, 0, world.y));
    return MakeUiVertex(ToWidget(f, world), {pic.x, 1 - pic.y}, color);
  };
  // A fan from the first corner covers the polygon because clipping keeps it convex; five corners
  // give three triangles.
  for (size_t i = 1; i + 1 < poly.size(); ++i) mesh.AddTriangle(vertex(poly[0]), vertex(poly[i]), vertex(poly[i + 1]));
}

void MinimapView::RegisterFields(ComponentType& type) {
  type.Field("color", &MinimapView::color)
      .Field("raycastTarget", &MinimapView::raycastTarget)
      .Field("range", &MinimapView::range)
      .Field("rotateWithFollow", &MinimapView::rotateWithFollow)
      .Field("iconSize", &MinimapView::iconSize)
      .Field("markerColor", &MinimapView::markerColor);
}
HIDEOUT_COMPONENT(MinimapView) { MinimapView::RegisterFields(type); }

// --- icons ---
void MinimapIconLayer::Awake() {
  // A view that is already assigned wins; otherwise the parent's is taken.
  if (!view && transform->Parent()) view = transform->Parent()->gameObject->GetComponent<MinimapView>();
  if (!dotSprite.empty()) dot = LoadSprite(dotSprite);
}
ImagePtr MinimapIconLayer::MainTexture() const { return dot ? dot->texture : nullptr; }

void MinimapIconLayer::PopulateMesh(UiMesh& mesh) const {
  if (!view) return;
  ViewFrame f;
  if (!Frame(*view, f)) return;
  // Offsets from the view's centre to this layer's (they share a rectangle when stretched).
  Vector2 white = dot ? Vector2(0.5f, 0.5f) : Vector2(0, 0);
  // All three vertices share one texture coordinate, which gives the arrow a flat colour. The tip
  // lies size ahead of the given point, the rear corners 0.6 of size behind it and 0.7 to either
  // side.
  auto arrow = [&](Vector2 at, Vector2 dir, float size, const Color& c) {
    Vector2 side(dir.y, -dir.x);
    mesh.AddTriangle(MakeUiVertex(at + dir * size, white, c), MakeUiVertex(at - dir * (size * 0.6f) + side * (size * 0.7f), white, c),
                     MakeUiVertex(at - dir * (size * 0.6f) - side * (size * 0.7f), white, c));
  };
  const Vector2 lo = f.centre - f.half, hi = f.centre + f.half;
  for (const MinimapIcon* icon : MinimapIcon::Live()) {
    // The followed object is skipped here because it gets its own arrow at the centre below.
    if (!icon->IsShown() || (view->follow && icon->transform == view->follow)) continue;
    const Vector3 p = icon->transform->Position();
    Vector2 at = ToWidget(f, {p.x, p.z});
    if (at.x < lo.x || at.y < lo.y || at.x > hi.x || at.y > hi.y) continue;
    const float half = view->iconSize * icon->size * 0.5f;
    if (icon->rotateWithObject) {
      Vector3 fw = icon->transform->Forward();
      // Turns the world heading into the view's axes, so the arrow stays right when the map
      // rotates. An icon with no ground heading falls through to the plain quad.
      Vector2 d(fw.x * f.right.x + fw.z * f.right.y, fw.x * f.forward.x + fw.z * f.forward.y);
      float len = std::sqrt(d.x * d.x + d.y * d.y);
      if (len > 1e-4f) {
        arrow(at, d / len, half * 1.3f, icon->DrawColor());
        continue;
      }
    }
    mesh.AddQuad(at - Vector2(half), at + Vector2(half), {0, 1}, {1, 0}, icon->DrawColor());
  }
  // The followed object: an arrow in the middle, pointing where it looks.
  Vector2 up(0, 1);
  // When the map turns with the object, its heading is always up. Otherwise the map is north-up
  // and world x and z serve directly as widget directions.
  if (view->follow && !view->rotateWithFollow) {
    Vector3 fw = view->follow->Forward();
    Vector2 d(fw.x, fw.z);
    float len = std::sqrt(d.x * d.x + d.y * d.y);
    if (len > 1e-4f) up = d / len;
  }
  arrow(f.centre, up, view->iconSize * 0.8f, view->markerColor);
}

HIDEOUT_COMPONENT(MinimapIconLayer) {
  type.Field("color", &MinimapIconLayer::color)
      .Field("raycastTarget", &MinimapIconLayer::raycastTarget)
      .Field("view", &MinimapIconLayer::view)
      .Field("dotSprite", &MinimapIconLayer::dotSprite);
}
