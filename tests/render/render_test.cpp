/*
 * Checks how material properties resolve into the state used for drawing, and how a Camera maps
 * space to the screen. The material tests write through the setters and read the outcome back
 * through RenderState(), first on a new Material per case and then after later changes to the same
 * one. The camera tests need no window: they test small boxes against the planes of a 16:9 view,
 * then project a world point to pixels and back.
 */
#include <gtest/gtest.h>

#include "platform/camera_math.h"
#include "platform/render.h"

// The material properties the characters' look relies on resolve to the drawing state.
TEST(MaterialContract, SurfaceAndThroughWallProperties) {
  struct Case {
    const char* what;
    float surface;
    float alwaysShow;
    bool transparent, depthWrite, backToFront, through;
    int queue;
  } cases[] = {
      {"opaque", 0, 0, false, true, false, false, RENDER_QUEUE_GEOMETRY},
      {"transparent", 1, 0, true, false, true, false, 3000},
      {"scan view", 0, 1, false, true, false, true, RENDER_QUEUE_GEOMETRY},
      {"transparent in scan view", 1, 1, true, false, true, true, 3000},
  };
  for (const Case& c : cases) {
    Material m;
    m.SetFloat(MAT_SURFACE, c.surface);
    m.SetFloat(MAT_USE_ALWAY_SHOW, c.alwaysShow);
    m.SetColor(MAT_BASE_COLOR, Color(1, 0, 0, 0.4f));
    m.SetColor("_AlwayShowColor", Color(0, 1, 0, 1));
    const MaterialRenderState& s = m.RenderState();
    EXPECT_EQ(s.transparentSurface, c.transparent) << c.what;
    EXPECT_EQ(s.depthWrite, c.depthWrite) << c.what;
    EXPECT_EQ(s.sortBackToFront, c.backToFront) << c.what;
    EXPECT_EQ(s.alwaysShow, c.through) << c.what;
    EXPECT_EQ(s.queue, c.queue) << c.what;
    EXPECT_FLOAT_EQ(s.baseColor.a, 0.4f) << c.what;
    if (c.through) {
      EXPECT_EQ(s.alwaysShowColor, Color(0, 1, 0, 1)) << c.what;
    }
  }
}

TEST(MaterialContract, ChangingAPropertyChangesTheState) {
  Material m;
  EXPECT_FALSE(m.RenderState().transparentSurface);
  m.SetFloat(MAT_SURFACE, 1);
  // The state was already read once above, so one kept from that first read would fail here.
  EXPECT_TRUE(m.RenderState().transparentSurface);
  m.SetInt("_ZWrite", 1);
  EXPECT_TRUE(m.RenderState().depthWrite) << "an explicit _ZWrite wins over the transparent default";
}

// The view-volume test the off-screen arrows use.
TEST(CameraView, BoxInsideOrOutsideTheViewVolume) {
  Camera cam;  // at the origin looking along +z, 60 degrees, far clip 1000
  FrustumPlanes planes = CalculateFrustumPlanes(cam, 16.0f / 9.0f);
  // At depth 10 a half angle of 30 degrees reaches about 5.8 units from the axis, or 10.3 once
  // widened by 16:9, so 40 up and 60 to the right lie well outside.
  struct Case {
    const char* what;
    Vector3 centre;
    bool visible;
  } cases[] = {
      {"ahead", {0, 0, 10}, true},
      {"behind", {0, 0, -10}, false},
      {"beyond the far plane", {0, 0, 1100}, false},
      {"far to the right", {60, 0, 10}, false},
      {"straddling the left edge", {-17.5f, 0, 20}, true},
      {"above the view", {0, 40, 10}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TestPlanesAABB(planes, Bounds::FromCenterSize(c.centre, Vector3(1))), c.visible) << c.what;
}

TEST(CameraView, ScreenPointsRoundTrip) {
  Camera cam;
  cam.position = Vector3(3, 5, -2);
  cam.rotation = glm::angleAxis(glm::radians(30.0f), Vector3(0, 1, 0));
  const Vector2 screen(1280, 720);
  Vector3 world(4, 6, 12);
  // The z of the screen point has to be passed back with x and y: it picks one point along the
  // pixel's ray.
  Vector3 s = WorldToScreenPoint(cam, screen, world);
  EXPECT_GT(s.z, 0);
  Vector3 back = ScreenToWorldPoint(cam, screen, s);
  EXPECT_NEAR(glm::distance(back, world), 0.0f, 1e-3f);
  // A point on the forward axis lands at half of each side, 1280 / 2 = 640 and 720 / 2 = 360,
  // whatever the camera's position and turn.
  Vector3 centre = WorldToScreenPoint(cam, screen, cam.position + cam.Forward() * 10.0f);
  EXPECT_NEAR(centre.x, 640, 0.01);
  EXPECT_NEAR(centre.y, 360, 0.01);
}
