#pragma once
// Where the sun's shadow maps lie. The frame's map is a square of WINDOW_TEXELS texels round the
// ground the camera looks at; the casters that never move are drawn into a second, larger map
// that keeps them between frames and is drawn again only when they change or the view leaves it.
// Both maps lie on one grid of texels fixed in the light's space and share one depth range, so
// each frame starts as a copy of its part of the still map, and only moving casters are drawn.
#include <cstdint>

#include "platform/camera_math.h"
#include "platform/geometry.h"
#include "platform/math.h"
#include "platform/render.h"

namespace engine {

// Texels [x, x + width) x [y, y + height) of the light's grid.
struct TexelRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool Empty() const { return width <= 0 || height <= 0; }
  bool Contains(const TexelRect& o) const {
    return o.x >= x && o.y >= y && o.x + o.width <= x + width && o.y + o.height <= y + height;
  }
  bool operator==(const TexelRect&) const = default;
};
TexelRect Intersect(const TexelRect& a, const TexelRect& b);

// The coarse mesh of the round primitives (sphere, capsule): a third of their triangles, the
// outline within 4 % of the radius of the true shape (the full mesh's within 2 %: a tenth of a
// texel at a radius of 30 cm); any other mesh itself. Casters' shadows are drawn with it, and
// round things small on the screen too.
const MeshPtr& CoarseMeshOf(const MeshPtr& mesh);

// One frame's plan.
struct ShadowFrame {
  TexelRect window;        // the frame's map
  TexelRect still;         // the map of the still casters (empty: there is none)
  bool redrawStill = false;  // the still map must be drawn again this frame
  Matrix4 windowViewProj{1.0f};
  Matrix4 stillViewProj{1.0f};
};

class ShadowLayout {
 public:
  static constexpr int WINDOW_TEXELS = 1024;
  // The still map's largest side; a map whose still casters need more is covered piecewise: a
  // square of this side round the view, moved when the view's map leaves it.
  static constexpr int STILL_MAX_TEXELS = 2048;
  // Depth range of both maps along the light, centred on the still casters (or the view).
  static constexpr float DEPTH_RANGE = 200.0f;

  // The frame seen by camera with sun shadows over shadowDistance metres. stillKey changes
  // whenever a still caster, the light or the distance changes; stillBounds holds every still
  // caster (hasStill false: there are none).
  ShadowFrame Plan(const Camera& camera, const Vector3& lightDirection, float shadowDistance, uint64_t stillKey,
                   bool hasStill, const Bounds& stillBounds);
  // Forgets the still map (its texture was lost): the next plan draws it again.
  void Invalidate() { valid_ = false; }

  // Whether a world box can cast into texels rect (checked in the light's space, depth too).
  bool Reaches(const Bounds& world, const TexelRect& rect) const;
  // The light's space: x, y across the light, z against it (a rotation).
  const Matrix4& LightBasis() const { return basis_; }
  float Texel() const { return texel_; }

 private:
  Matrix4 ViewProjection(const TexelRect& rect) const;

  Matrix4 basis_{1.0f};
  float texel_ = 1.0f;
  float depthCentre_ = 0.0f;  // of the still map, along the light
  bool valid_ = false;
  bool fits_ = false;  // the still map holds every still caster
  uint64_t key_ = 0;
  TexelRect still_;
};

}  // namespace engine
