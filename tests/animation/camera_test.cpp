/*
 * Checks how a camera brain picks among virtual cameras and moves the main camera to the chosen
 * one. Each test creates cameras with priorities, steps frames and reads the main camera's
 * position. The first camera is cut to at once; a later change of the active one is blended
 * linearly over 1 s, so positions along the way can be worked out from the frame count.
 */
#include <cmath>

#include "platform/virtual_camera.h"
#include "tests/core/test_world.h"

namespace {
class CameraBlendTest : public WorldTest {
 protected:
  VirtualCamera* MakeCamera(const char* name, Vector3 at, int priority) {
    GameObject* go = GetWorld().CreateObject(name);
    go->transform->SetPosition(at);
    auto* cam = go->AddComponent<VirtualCamera>();
    cam->priority = priority;
    return cam;
  }
  Vector3 MainPosition() const { return main->transform->Position(); }
  void SetUp() override {
    WorldTest::SetUp();
    main = GetWorld().CreateObject("MainCamera");
    brain = main->AddComponent<CameraBrain>();
    brain->defaultBlend = 1.0f;
    brain->blendStyle = CameraBlendStyle::Linear;
  }
  GameObject* main = nullptr;
  CameraBrain* brain = nullptr;
};
}  // namespace

TEST_F(CameraBlendTest, CutsToTheFirstCameraThenBlendsOverTheDefaultTime) {
  VirtualCamera* a = MakeCamera("A", Vector3(0, 10, 0), 10);
  Frames(1);
  EXPECT_EQ(brain->ActiveVirtualCamera(), a);
  EXPECT_NEAR(glm::distance(MainPosition(), Vector3(0, 10, 0)), 0.0f, 1e-3f) << "the first camera is cut to";

  VirtualCamera* b = MakeCamera("B", Vector3(10, 10, 0), 20);
  VirtualCamera* completed = nullptr;
  brain->onBlendComplete = [&](VirtualCamera* c) { completed = c; };
  Frames(30);  // half of the 1 s blend
  EXPECT_EQ(brain->ActiveVirtualCamera(), b);
  EXPECT_TRUE(brain->IsBlending());
  // 30 of 60 frames put x halfway from 0 to 10; the tolerance of 0.5 is three frames of travel.
  EXPECT_NEAR(MainPosition().x, 5.0f, 0.5f);
  // 65 frames in total pass the end of the 60-frame blend.
  Frames(35);
  EXPECT_FALSE(brain->IsBlending());
  EXPECT_EQ(completed, b);
  EXPECT_NEAR(MainPosition().x, 10.0f, 1e-3f);
}

TEST_F(CameraBlendTest, DisablingTheActiveCameraBlendsBackToTheNextHighest) {
  VirtualCamera* a = MakeCamera("A", Vector3(0, 0, 0), 10);
  Frames(1);
  VirtualCamera* b = MakeCamera("B", Vector3(0, 0, 20), 10);  // same priority: the later one wins
  Frames(70);
  EXPECT_EQ(brain->ActiveVirtualCamera(), b);
  // The disabled camera drops out of the choice at once, yet the view still blends away from it
  // instead of cutting.
  b->SetEnabled(false);
  Frames(1);
  EXPECT_EQ(brain->ActiveVirtualCamera(), a);
  EXPECT_TRUE(brain->IsBlending());
  Frames(70);
  EXPECT_NEAR(MainPosition().z, 0.0f, 1e-3f);
}

TEST_F(CameraBlendTest, FollowCameraKeepsItsOffsetInTheTargetsSpace) {
  GameObject* target = GetWorld().CreateObject("Target");
  VirtualCamera* cam = MakeCamera("Follow", Vector3(0), 10);
  cam->follow = target->transform;
  cam->followOffset = Vector3(0, 2, -5);
  target->transform->SetPosition(Vector3(3, 0, 0));
  // This turn carries +z onto +x. An offset applied in world axes would end at (3, 2, -5) and fail
  // the checks.
  target->transform->SetRotation(glm::angleAxis(glm::radians(90.0f), Vector3(0, 1, 0)));
  Frames(2);
  Vector3 p = MainPosition();
  EXPECT_NEAR(p.x, 3.0f - 5.0f, 1e-3f);  // -5 along the target's forward, turned 90 degrees to -x
  EXPECT_NEAR(p.y, 2.0f, 1e-3f);
  EXPECT_NEAR(p.z, 0.0f, 1e-3f);
}
