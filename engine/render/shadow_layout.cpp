/*
 * Places the frame's shadow map and the kept map of still casters on the light's texel grid, and
 * builds their matrices. Plan comes first: it stores the basis, texel size and depth centre that
 * ViewProjection and Reaches work from. It also compares the new basis and texel size with the
 * stored ones to tell whether the still map is stale.
 */
#include "engine/render/shadow_layout.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

// Matches by pointer, so a sphere built separately is returned as it is. In that case the result
// refers to the caller's own argument, which must outlive it; the coarse meshes are static.
const MeshPtr& CoarseMeshOf(const MeshPtr& mesh) {
  static const MeshPtr sphere = GetPrimitiveMesh("sphere"), capsule = GetPrimitiveMesh("capsule");
  static const MeshPtr coarseSphere = CreateSphereMesh(16, 8), coarseCapsule = CreateCapsuleMesh(16, 4);
  if (mesh == sphere) return coarseSphere;
  if (mesh == capsule) return coarseCapsule;
  return mesh;
}

namespace {

// A world box in the light's space: centre and half size.
void ToLight(const Matrix4& basis, const Bounds& world, Vector3& centre, Vector3& extents) {
  centre = Vector3(basis * Vector4(world.center, 1.0f));
  extents = Vector3(0.0f);
  // Absolute values give the box that encloses the turned one: half sides of 1 and 1 turned by 45
  // degrees become about 1.41 each.
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) extents[row] += std::fabs(basis[col][row]) * world.extents[col];
}

}  // namespace

TexelRect Intersect(const TexelRect& a, const TexelRect& b) {
  const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const int x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  // Rectangles that merely touch share no texel, so they give the empty rectangle.
  if (x1 <= x0 || y1 <= y0) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

ShadowFrame ShadowLayout::Plan(const Camera& camera, const Vector3& lightDirection, float shadowDistance,
                               uint64_t stillKey, bool hasStill, const Bounds& stillBounds) {
  const Vector3 dir = glm::length(lightDirection) > 1e-6f ? glm::normalize(lightDirection) : Vector3(0.0f, -1.0f, 0.0f);
  // lookAt breaks down when up is parallel to the view direction, so a nearly vertical light takes
  // z as up.
  const Vector3 up = std::fabs(dir.y) > 0.99f ? Vector3(0.0f, 0.0f, 1.0f) : Vector3(0.0f, 1.0f, 0.0f);
  const Matrix4 basis = glm::lookAt(Vector3(0.0f), dir, up);
  const float radius = std::max(shadowDistance, 1e-3f) * 0.5f;
  // A distance of 102.4 gives texels of 0.1. The lower bound on the radius keeps later divisions
  // by texel away from zero.
  const float texel = 2.0f * radius / static_cast<float>(WINDOW_TEXELS);
  // Must be worked out before the fields below are overwritten, or no change would ever show.
  bool changed = !valid_ || stillKey != key_ || basis != basis_ || texel != texel_;
  basis_ = basis;
  texel_ = texel;
  key_ = stillKey;

  // The ground ahead of the camera, held to whole texels so edges do not shimmer as it moves.
  Vector3 forward = camera.Forward();
  forward.y = 0.0f;
  forward = glm::length(forward) > 1e-4f ? glm::normalize(forward) : Vector3(0.0f, 0.0f, 1.0f);
  // The camera lies 0.8 of the radius behind the centre, so it stays inside the window with some
  // ground behind it.
  const Vector3 centre = camera.position + forward * (radius * 0.8f);
  const Vector3 inLight = Vector3(basis * Vector4(centre, 1.0f));
  ShadowFrame frame;
  const int half = WINDOW_TEXELS / 2;
  // With texels of 0.1, a light-space x of 12.34 rounds to texel 123, and the window starts at 123
  // - 512 = -389.
  frame.window = {static_cast<int>(std::lround(inLight.x / texel)) - half,
                  static_cast<int>(std::lround(inLight.y / texel)) - half, WINDOW_TEXELS, WINDOW_TEXELS};

  if (!hasStill) {
    // Makes the map redraw when still casters appear again, even under the same key.
    valid_ = false;
    still_ = {};
    depthCentre_ = glm::dot(centre, dir);
  } else {
    if (changed) {
      Vector3 c, e;
      ToLight(basis, stillBounds, c, e);
      // Rounds outwards and adds a texel of border: with texels of 0.1, -0.25 to 0.25 becomes
      // texels -4 to 4.
      const int x0 = static_cast<int>(std::floor((c.x - e.x) / texel)) - 1;
      const int y0 = static_cast<int>(std::floor((c.y - e.y) / texel)) - 1;
      const int x1 = static_cast<int>(std::ceil((c.x + e.x) / texel)) + 1;
      const int y1 = static_cast<int>(std::ceil((c.y + e.y) / texel)) + 1;
      fits_ = x1 - x0 <= STILL_MAX_TEXELS && y1 - y0 <= STILL_MAX_TEXELS;
      if (fits_) {
        still_ = {x0, y0, x1 - x0, y1 - y0};
        depthCentre_ = glm::dot(stillBounds.center, dir);
      }
    }
    // A map that holds all still casters need not follow the view. Otherwise the square is centred
    // on the window with 512 texels to spare on each side, and moving it forces a redraw.
    if (!fits_ && (changed || !still_.Contains(frame.window))) {
      const int side = STILL_MAX_TEXELS;
      still_ = {frame.window.x + half - side / 2, frame.window.y + half - side / 2, side, side};
      depthCentre_ = glm::dot(centre, dir);
      changed = true;
    }
    valid_ = true;
    frame.redrawStill = changed;
    frame.still = still_;
    frame.stillViewProj = ViewProjection(still_);
  }
  frame.windowViewProj = ViewProjection(frame.window);
  return frame;
}

// The depth range starts half its length before depthCentre_: with a centre of 30 it runs from -70
// to 130 along the light.
Matrix4 ShadowLayout::ViewProjection(const TexelRect& rect) const {
  // Eye-space z is minus the distance along the light from the start of the depth range.
  const Matrix4 view = glm::translate(Matrix4(1.0f), Vector3(0.0f, 0.0f, depthCentre_ - DEPTH_RANGE * 0.5f)) * basis_;
  const float left = static_cast<float>(rect.x) * texel_, bottom = static_cast<float>(rect.y) * texel_;
  return glm::ortho(left, left + static_cast<float>(rect.width) * texel_, bottom,
                    bottom + static_cast<float>(rect.height) * texel_, 0.0f, DEPTH_RANGE) *
         view;
}

// Tests the box's enclosing light-space box, so it may accept a caster that just misses, but
// touching edges count as reaching. Uses the state of the latest Plan.
bool ShadowLayout::Reaches(const Bounds& world, const TexelRect& rect) const {
  Vector3 c, e;
  ToLight(basis_, world, c, e);
  const float x0 = static_cast<float>(rect.x) * texel_, y0 = static_cast<float>(rect.y) * texel_;
  if (c.x + e.x < x0 || c.x - e.x > x0 + static_cast<float>(rect.width) * texel_) return false;
  if (c.y + e.y < y0 || c.y - e.y > y0 + static_cast<float>(rect.height) * texel_) return false;
  // Distance along the light from the start of the depth range: z in the light's space is minus it.
  const float along = -c.z - (depthCentre_ - DEPTH_RANGE * 0.5f);
  return along + e.z >= 0.0f && along - e.z <= DEPTH_RANGE;
}

}  // namespace engine
