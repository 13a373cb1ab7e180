#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/render/draw_queue.h"
#include "engine/render/shadow_layout.h"
#include "platform/render.h"

using engine::ShadowFrame;
using engine::ShadowLayout;
using engine::TexelRect;

namespace {

const Vector3 SUN{-0.35f, -1.0f, 0.45f};
constexpr float DISTANCE = 60.0f;

Camera Looking(const Vector3& at, float yawDegrees) {
  Camera c;
  c.position = at;
  c.rotation = glm::angleAxis(glm::radians(yawDegrees), Vector3(0, 1, 0));
  return c;
}

// Texel coordinates (x, y on the light's grid) and depth of a world point in a map.
Vector3 TexelOf(const Matrix4& viewProj, const TexelRect& rect, const Vector3& world) {
  Vector4 clip = viewProj * Vector4(world, 1.0f);
  return {static_cast<float>(rect.x) + (clip.x * 0.5f + 0.5f) * static_cast<float>(rect.width),
          static_cast<float>(rect.y) + (clip.y * 0.5f + 0.5f) * static_cast<float>(rect.height), clip.z};
}

}  // namespace

// A map small enough for one still map: it is drawn once, and the frame's map is a copy of its
// part for any view, a world point falling on the same texel and depth in both.
TEST(ShadowLayout, StillMapOfASmallMapIsDrawnOnceAndSharesItsTexels) {
  ShadowLayout layout;
  const Bounds map = Bounds::FromMinMax({-30, -1, -40}, {30, 8, 40});
  struct View {
    Vector3 at;
    float yaw;
  } views[] = {{{0, 1.6f, 0}, 0}, {{10, 1.6f, -20}, 90}, {{-25, 5, 35}, 200}, {{3.3f, 1.6f, 7.7f}, 333}};
  const Vector3 points[] = {{0, 0, 0}, {12.3f, 4.1f, -7.9f}, {-20, 0.5f, 30}, {5, 7.5f, 5}};
  for (size_t i = 0; i < std::size(views); ++i) {
    ShadowFrame f = layout.Plan(Looking(views[i].at, views[i].yaw), SUN, DISTANCE, 42, true, map);
    EXPECT_EQ(f.redrawStill, i == 0) << "view " << i;
    EXPECT_EQ(f.window.width, ShadowLayout::WINDOW_TEXELS);
    EXPECT_EQ(f.window.height, ShadowLayout::WINDOW_TEXELS);
    EXPECT_LE(f.still.width, ShadowLayout::STILL_MAX_TEXELS);
    for (const Vector3& p : points) {
      Vector3 inStill = TexelOf(f.stillViewProj, f.still, p), inWindow = TexelOf(f.windowViewProj, f.window, p);
      EXPECT_NEAR(inStill.x, inWindow.x, 2e-3f) << "view " << i;
      EXPECT_NEAR(inStill.y, inWindow.y, 2e-3f) << "view " << i;
      EXPECT_NEAR(inStill.z, inWindow.z, 1e-5f) << "view " << i;
      // Every corner of the map lies inside the still map's texels and depth range.
      EXPECT_GT(inStill.x, f.still.x);
      EXPECT_LT(inStill.x, f.still.x + f.still.width);
      EXPECT_GT(inStill.z, -1.0f);
      EXPECT_LT(inStill.z, 1.0f);
    }
  }
}

// The still map is drawn again when a still caster, the light or the distance changes.
TEST(ShadowLayout, StillMapIsDrawnAgainWhenWhatItShowsChanges) {
  const Bounds map = Bounds::FromMinMax({-20, 0, -20}, {20, 6, 20});
  const Camera eye = Looking({0, 1.6f, 0}, 30);
  struct Case {
    const char* what;
    uint64_t key;
    Vector3 sun;
    float distance;
    bool redraw;
  } cases[] = {
      {"nothing changed", 1, SUN, DISTANCE, false},
      {"a still caster changed", 2, SUN, DISTANCE, true},
      {"the sun turned", 1, {-0.3f, -1.0f, 0.5f}, DISTANCE, true},
      {"shadows reach further", 1, SUN, 80.0f, true},
  };
  for (const Case& c : cases) {
    ShadowLayout layout;
    ASSERT_TRUE(layout.Plan(eye, SUN, DISTANCE, 1, true, map).redrawStill);
    EXPECT_EQ(layout.Plan(eye, c.sun, c.distance, c.key, true, map).redrawStill, c.redraw) << c.what;
  }
  ShadowLayout layout;
  layout.Plan(eye, SUN, DISTANCE, 1, true, map);
  layout.Invalidate();
  EXPECT_TRUE(layout.Plan(eye, SUN, DISTANCE, 1, true, map).redrawStill) << "after the map was lost";
  ShadowFrame none = layout.Plan(eye, SUN, DISTANCE, 1, false, map);
  EXPECT_FALSE(none.redrawStill);
  EXPECT_TRUE(none.still.Empty()) << "no still casters, no still map";
}

// A map too large for one still map gets a square round the view, moved only when the frame's
// map would leave it.
TEST(ShadowLayout, LargeMapStillSquareFollowsTheView) {
  ShadowLayout layout;
  const Bounds huge = Bounds::FromMinMax({-400, 0, -400}, {400, 10, 400});
  ShadowFrame first = layout.Plan(Looking({0, 1.6f, 0}, 0), SUN, DISTANCE, 7, true, huge);
  EXPECT_TRUE(first.redrawStill);
  EXPECT_EQ(first.still.width, ShadowLayout::STILL_MAX_TEXELS);
  EXPECT_TRUE(first.still.Contains(first.window));
  int redraws = 0;
  for (int step = 1; step <= 200; ++step) {  // walking 1 m a step along x, turning
    ShadowFrame f = layout.Plan(Looking({static_cast<float>(step), 1.6f, 0}, step * 7.0f), SUN, DISTANCE, 7, true, huge);
    EXPECT_TRUE(f.still.Contains(f.window)) << "step " << step;
    redraws += f.redrawStill ? 1 : 0;
  }
  EXPECT_GE(redraws, 2);    // 200 m is several squares
  EXPECT_LE(redraws, 40);   // but not every step
}

TEST(ShadowLayout, CastersReachOnlyTheTexelsAndDepthsOfTheirMap) {
  ShadowLayout layout;
  ShadowFrame f = layout.Plan(Looking({0, 1.6f, 0}, 0), SUN, DISTANCE, 0, false, {});
  // Towards the sun from the middle of the map, past the start of its depth range.
  const Vector3 sunward = Vector3(0, 1.6f, 24) - glm::normalize(SUN) * 150.0f;
  struct Case {
    const char* what;
    Bounds box;
    bool reaches;
  } cases[] = {
      {"ahead of the camera", Bounds::FromCenterSize({0, 1, 20}, {1, 2, 1}), true},
      {"just behind the camera", Bounds::FromCenterSize({0, 1, -3}, {1, 2, 1}), true},
      {"far to the side", Bounds::FromCenterSize({200, 1, 20}, {1, 2, 1}), false},
      {"far behind", Bounds::FromCenterSize({0, 1, -150}, {1, 2, 1}), false},
      {"towards the sun, in the depth range", Bounds::FromCenterSize(Vector3(0, 1.6f, 24) - glm::normalize(SUN) * 90.0f, {1, 1, 1}), true},
      {"towards the sun, past the depth range", Bounds::FromCenterSize(sunward, {1, 1, 1}), false},
  };
  for (const Case& c : cases) EXPECT_EQ(layout.Reaches(c.box, f.window), c.reaches) << c.what;
}

// Opaque meshes are kept as casters whether the camera sees them or not; see-through and cut-out
// ones never cast.
TEST(ShadowCasters, KeptInOrOutOfViewOpaqueOnly) {
  engine::DrawQueue queue;
  Camera eye = Looking({0, 1.6f, 0}, 0);
  queue.Begin(eye, 16.0f / 9.0f, true);
  MeshPtr box = GetPrimitiveMesh("box");
  Material solid, glass, cutOut;
  glass.SetFloat(MAT_SURFACE, 1);
  cutOut.EnableKeyword(MAT_KEYWORD_ALPHATEST);
  Matrix4 ahead = glm::translate(Matrix4(1.0f), Vector3(0, 1, 10)), behind = glm::translate(Matrix4(1.0f), Vector3(0, 1, -10));
  EXPECT_TRUE(queue.AddMesh(box, solid, ahead, true));
  EXPECT_FALSE(queue.AddMesh(box, solid, behind, false));  // not seen, still casts
  queue.AddMesh(box, glass, ahead);
  queue.AddMesh(box, cutOut, ahead);
  ASSERT_EQ(queue.Casters().size(), 2u);
  EXPECT_TRUE(queue.Casters()[0].still);
  EXPECT_FALSE(queue.Casters()[1].still);
  EXPECT_FLOAT_EQ(queue.Casters()[1].world.center.z, -10.0f);
  queue.Begin(eye, 16.0f / 9.0f, false);
  queue.AddMesh(box, solid, ahead);
  EXPECT_TRUE(queue.Casters().empty()) << "a frame without shadows keeps none";
}

// Round primitives cast their shadow with fewer triangles whose outline stays within 4 % of the
// radius of the true shape (the full mesh's within 2 %; edge midpoints are where a lathe sinks
// most); other meshes cast with themselves.
TEST(CoarseMeshOf, RoundPrimitivesCastWithCloseCoarserMeshes) {
  // Distance of a point from the shape's core (the centre, or the capsule's axis segment).
  auto fromSphereCore = [](const Vector3& p) { return glm::length(p); };
  auto fromCapsuleCore = [](const Vector3& p) {
    return glm::length(p - Vector3(0, std::clamp(p.y, -0.5f, 0.5f), 0));
  };
  struct Case {
    const char* name;
    float (*fromCore)(const Vector3&);
  };
  const Case cases[] = {{"sphere", +fromSphereCore}, {"capsule", +fromCapsuleCore}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const MeshPtr full = GetPrimitiveMesh(c.name);
    const MeshPtr& coarse = engine::CoarseMeshOf(full);
    ASSERT_TRUE(coarse);
    EXPECT_LT(coarse->indices.size() * 2, full->indices.size());
    const Bounds a = full->LocalBounds(), b = coarse->LocalBounds();
    EXPECT_NEAR(glm::length(a.Min() - b.Min()) + glm::length(a.Max() - b.Max()), 0.0f, 1e-4f);
    for (const MeshVertex& v : coarse->vertices) EXPECT_NEAR(c.fromCore(v.position), 0.5f, 1e-4f);
    float deepest = 0.5f;
    for (size_t i = 0; i + 2 < coarse->indices.size(); i += 3)
      for (int k = 0; k < 3; ++k) {
        const Vector3 mid = 0.5f * (coarse->vertices[coarse->indices[i + k]].position +
                                    coarse->vertices[coarse->indices[i + (k + 1) % 3]].position);
        deepest = std::min(deepest, c.fromCore(mid));
      }
    EXPECT_GE(deepest, 0.5f * 0.96f);
  }
  for (const char* other : {"box", "cylinder", "quad", "plane"})
    EXPECT_EQ(engine::CoarseMeshOf(GetPrimitiveMesh(other)), GetPrimitiveMesh(other)) << other;
}

// A sphere or capsule is drawn from its coarse mesh while its radius (the largest half side of its
// box, at the box's nearest depth) shows below 25 pixels; other meshes, and frames given no
// viewport height, keep their own.
TEST(CoarseMeshOf, RoundThingsSmallOnTheScreenAreDrawnFromIt) {
  struct Case {
    const char* what;
    const char* mesh;
    Vector3 size;
    float distance;
    float viewHeight;
    float orthographicSize;  // 0: perspective, 60 degrees
    bool coarse;
  };
  // At 1080 pixels a unit at depth 1 spans 540 / tan(30 degrees) = 935 pixels.
  const Case cases[] = {
      {"head at 4 m: 36 px", "sphere", {0.3f, 0.3f, 0.3f}, 4, 1080, 0, false},
      {"head at 8 m: 18 px", "sphere", {0.3f, 0.3f, 0.3f}, 8, 1080, 0, true},
      {"head at 8 m, 2400 px high: 40 px", "sphere", {0.3f, 0.3f, 0.3f}, 8, 2400, 0, false},
      {"head at 8 m, no viewport height", "sphere", {0.3f, 0.3f, 0.3f}, 8, 0, 0, false},
      {"arm at 10 m: 19 px (a capsule is two radii high)", "capsule", {0.2f, 0.2f, 0.2f}, 10, 1080, 0, true},
      {"tall pole at 10 m: its length counts, 205 px", "capsule", {0.3f, 1.8f, 0.3f}, 10, 1080, 0, false},
      {"box far away", "box", {0.3f, 0.3f, 0.3f}, 40, 1080, 0, false},
      {"top view of a wide map: 4 px", "sphere", {2, 2, 2}, 10, 256, 30, true},
      {"top view close up: 64 px", "sphere", {2, 2, 2}, 10, 256, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Camera eye = Looking({0, 1.6f, 0}, 0);
    eye.fieldOfView = 60;
    eye.orthographic = c.orthographicSize > 0;
    eye.orthographicSize = c.orthographicSize;
    engine::DrawQueue queue;
    queue.Begin(eye, 16.0f / 9.0f, true, c.viewHeight);
    const MeshPtr mesh = GetPrimitiveMesh(c.mesh);
    const Matrix4 model = glm::scale(glm::translate(Matrix4(1.0f), Vector3(0, 1.6f, c.distance)), c.size);
    ASSERT_TRUE(queue.AddMesh(mesh, Material(), model));
    EXPECT_EQ(queue.Meshes().back().mesh, c.coarse ? engine::CoarseMeshOf(mesh) : mesh);
    EXPECT_EQ(queue.Casters().back().mesh, mesh) << "a caster keeps its own mesh";
  }
}
