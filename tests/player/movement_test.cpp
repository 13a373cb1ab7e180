// Walking, falling, jumping and looking of the first-person rig, and the camera components.
#include <cmath>

#include <glm/geometric.hpp>

#include "characters/player/CameraControllerVesmar.h"
#include "characters/player/FollowPlayerVesmar.h"
#include "characters/player/ObjectLookAtCameraControllerVesmar.h"
#include "platform/navigation.h"
#include "platform/navigation_components.h"
#include "platform/virtual_camera.h"
#include "tests/player/player_rig.h"

using namespace player_test;

namespace {

// Drives the player rig with stick and look input for a fixed number of frames, then compares
// where the body went and how it turned with values worked out by hand. The walking and looking
// tests share the rig's body, mover, controller and rotator, and cases in one test run on the same
// rig, so each case first restores speed, position or angles. At 60 frames per second, frame
// counts turn directly into seconds and distances. The camera tests use no rig: they build their
// own objects in a clean world and set fields while an object is inactive, before its components
// start.
Vector3 Flat(Vector3 v) { return Vector3(v.x, 0, v.z); }

class Walking : public MovementRig {};

struct WalkCase {
  const char* name;
  Vector2 stick;
  float booster;
  // Metres per second, which is also the distance covered in the 60 frames of one case.
  float expectedSpeed;
};

TEST_F(Walking, SpeedComesFromLevelAndBoosterNotFromDeflection) {
  const WalkCase cases[] = {
      {"full forward", {0, 1}, 1.0f, 10.0f},
      {"half forward", {0, 0.5f}, 1.0f, 10.0f},
      {"slight diagonal", {0.1f, 0.1f}, 1.0f, 10.0f},
      {"booster", {0, 1}, 1.5f, 15.0f},
      {"booster, half sideways", {-0.5f, 0}, 1.5f, 15.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Set back before each booster. The two 1.5 cases run in a row and both expect 15, so a
    // booster must not multiply on top of the last one.
    mover->ResetMovementSpeed();
    mover->SetBoosterSpeed(c.booster);
    Vector3 start = Position();
    Walk(c.stick, 60);
    Vector3 moved = Flat(Position() - start);
    EXPECT_NEAR(glm::length(moved), c.expectedSpeed, 0.1f);
    EXPECT_NEAR(std::abs(moved.y), 0.0f, 1e-4f);
    // The direction follows the stick in the body's axes.
    Vector3 want = glm::normalize(body->transform->Forward() * c.stick.y + body->transform->Right() * c.stick.x);
    // The dot product of unit vectors is the cosine of the angle between them; 0.999 allows about
    // 2.5 degrees.
    EXPECT_GT(glm::dot(glm::normalize(moved), want), 0.999f);
    EXPECT_FALSE(mover->IsJumping);
    // Back to the middle of the floor for the next case.
    controller->Teleport(Vector3(0, 1.05f, 0));
    // Lets the body settle on the floor so that the next start position is not taken in mid-air.
    Frames(2);
  }
}

TEST_F(Walking, ZeroStickStopsAndInactiveBodyStaysPut) {
  mover->ResetMovementSpeed();
  Walk({0, 1}, 10);
  Vector3 stopped = Position();
  // Taken from the spot where the zero input begins, so any sliding on after the stick is released
  // would show.
  Walk({0, 0}, 30);
  EXPECT_NEAR(glm::length(Flat(Position() - stopped)), 0.0f, 1e-3f);

  mover->Active(false);
  // At full speed 30 frames would carry the body 5 m, so staying at the same spot shows that the
  // stick is ignored while inactive.
  Walk({1, 0}, 30);
  EXPECT_NEAR(glm::length(Flat(Position() - stopped)), 0.0f, 1e-3f);
}

TEST_F(Walking, WalkingOffALedgeFallsWithoutAirControl) {
  int falls = 0;
  // The callback holds a reference to a local counter, so it is only valid while this test body
  // runs.
  mover->OnFall = [&] { ++falls; };
  mover->ResetMovementSpeed();
  // A ledge: the floor ends 2 m ahead, 6 m above a lower floor.
  Solid("Lower", Vector3(0, -7, 40), Vector3(80, 1, 80));
  // The transform is set directly while the controller is off, and the controller comes back on at
  // the new place.
  controller->SetEnabled(false);
  body->transform->SetPosition(Vector3(0, 1.05f, 38.5f));
  controller->SetEnabled(true);
  Frames(2);
  // At 10 m/s, 20 frames cover about 3.3 m, enough to go from z = 38.5 past the floor's edge.
  Walk({0, 1}, 20);
  EXPECT_TRUE(mover->IsJumping);
  // One call for the whole fall: the callback marks the moment of leaving the ground and does not
  // repeat on each airborne frame.
  EXPECT_EQ(falls, 1);
  // Steering in the air changes nothing: the take-off velocity stays.
  Vector3 before = Position();
  Walk({1, 0}, 5);
  Vector3 drift = Flat(Position() - before);
  EXPECT_NEAR(drift.x, 0.0f, 1e-3f);
  // Five frames at the take-off speed of 10 m/s give about 0.83 m forward, while the sideways
  // stick adds nothing to x.
  EXPECT_GT(drift.z, 0.5f);
  EXPECT_LT(Position().y, before.y);
}

TEST_F(Walking, FallingOutOfTheMapPutsTheBodyBackOnTheFloor) {
  // Off the floor's edge with nothing below: once 30 m under the last ground the body is put back,
  // standing, on the walkable floor nearest that ground (or on that ground without a mesh).
  struct Case {
    const char* name;
    bool withMesh;
  };
  for (const Case& c : {Case{"nav mesh", true}, Case{"no mesh", false}}) {
    SCOPED_TRACE(c.name);
    if (c.withMesh) {
      // The box has its top at y = 0 and its edges 40 m from the centre, so the nearest walkable
      // point to the fall lies close to the edge.
      ASSERT_TRUE(NavMesh::Service().Build(NavInputFromBoxes({{{0, -0.5f, 0}, {}, {40, 0.5f, 40}}})).success);
    }
    controller->Teleport(Vector3(0, 1.05f, 37.0f));
    // The second case runs on the rig that the first one dropped and restored, so activity and
    // speed are set again.
    mover->Active(true);
    mover->ResetMovementSpeed();
    Frames(2);
    Walk({0, 1}, 40);
    ASSERT_TRUE(mover->IsJumping);
    float lowest = Position().y;
    // Stops once the body has been deep below the floor and is above it again. The limit of 600
    // frames, or 10 s, ends the loop if it never returns, and the checks after it then fail.
    for (int i = 0; i < 600 && !(lowest < -20 && Position().y > 0); ++i) {
      Frames(1);
      lowest = std::min(lowest, Position().y);
    }
    // Proves that a real fall took place, since the height check on the next line would also pass
    // for a body that never dropped.
    EXPECT_LT(lowest, -20.0f);
    EXPECT_NEAR(Position().y, 1.05f, 0.1f);
    EXPECT_LE(std::abs(Position().z), 40.0f);
    // Together with the limit of 40 this places the body near the edge it left, not at the middle
    // of the floor.
    EXPECT_GT(Position().z, 37.0f);
    // It drops onto the floor and stays there, not falling again.
    Frames(30);
    EXPECT_NEAR(Position().y, 1.05f, 0.1f);
    EXPECT_TRUE(controller->IsGrounded());
    // The service is shared, so the mesh has to be removed or the second case would still find
    // one.
    NavMesh::Service().Clear();
  }
}

TEST_F(Walking, JumpRisesThenFallsByAStepPerFrame) {
  mover->ResetMovementSpeed();
  mover->jumpForce = 6;
  mover->gravityScale = 0.25f;
  float startY = Position().y;
  // Jumping loads the vertical speed with jumpForce, and each frame then takes gravityScale off
  // it, so after one frame it is 6 - 0.25 = 5.75.
  mover->Jump();
  EXPECT_TRUE(mover->IsJumping);
  Frames(1);
  EXPECT_FLOAT_EQ(mover->gravity, 5.75f);
  float peak = startY;
  // Frame 24 brings the speed to zero, so these frames cover the top and part of the way down. The
  // body is still about 0.5 m up when they end, so landing does not disturb the jetpack part.
  for (int i = 0; i < 40; ++i) {
    Frames(1);
    peak = std::max(peak, Position().y);
  }
  // Sum of (6 - 0.25 k) / 60 over the rising frames k = 1..23: 1.15 m.
  EXPECT_NEAR(peak - startY, 1.15f, 0.02f);

  // The jetpack holds a constant climb of jetpackForce - gravityScale.
  mover->jetpackForce = 3.25f;
  mover->SetJetpack(true);
  float y0 = Position().y;
  Frames(30);
  // The climb is 3.25 - 0.25 = 3 m/s and 30 frames are half a second, giving 1.5 m.
  EXPECT_NEAR(Position().y - y0, 3.0f * 0.5f, 0.05f);
  // Called while the body is still in the air: both flags drop at once and do not wait for a
  // landing.
  mover->EndJump();
  EXPECT_FALSE(mover->isJetpack);
  EXPECT_FALSE(mover->IsJumping);
}

class Looking : public MovementRig {};

TEST_F(Looking, PitchIsClampedAndYawIsNot) {
  rotator->ResetAngle(TeamNextBot::Hider, Vector3(0, 90, 0));
  EXPECT_FLOAT_EQ(rotator->rotationSpeed, ConstantsVesmar::HIDER_ROTATE_SPEED);
  // A yaw of 90 degrees turns forward from +Z to +X, so the reset angles take effect before any
  // frame runs.
  EXPECT_NEAR(glm::dot(rotator->GetHorizontalVector(), Vector3(1, 0, 0)), 1.0f, 1e-4f);

  struct Case {
    const char* name;
    Vector2 input;
    float pitch;
  };
  const Case cases[] = {{"drag up looks up to the limit", {0, 50}, -40}, {"drag down to the other", {0, -50}, 40}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // An input of 50 for two seconds asks for far more than the limit. The second case starts at
    // -40, where the first one ended, and has to cross the whole 80 degrees.
    rotator->OnChangeRotationInput(c.input);
    Frames(120);
    EXPECT_FLOAT_EQ(rotator->targetVerticalRotate, c.pitch);
    Vector3 e = pitch->transform->LocalEulerAngles();
    // Euler angles may come back as 320 for a pitch of -40. The remainder folds the difference of
    // 360 to 0, so both forms pass.
    EXPECT_NEAR(std::remainder(e.x - c.pitch, 360.0f), 0.0f, 0.01f);
  }

  // Also clears the pitch of 40 left by the last case, which the zero pitch check further down
  // relies on.
  rotator->ResetAngle(TeamNextBot::Seeker, Vector3(0, 0, 0));
  EXPECT_FLOAT_EQ(rotator->rotationSpeed, ConstantsVesmar::SEEKER_ROTATE_SPEED);
  rotator->sensitivity = 1;
  rotator->OnChangeRotationInput({6, 0});
  Frames(600);  // 10 s at 10 x 6 degrees per second
  // The yaw is left as a running total: 600 is expected, not the equal angle of 240.
  EXPECT_NEAR(rotator->targetHorizontalRotate, 600.0f, 0.5f);
  EXPECT_FLOAT_EQ(rotator->targetVerticalRotate, 0.0f);
  // The input holds until the next event replaces it; a tiny one turns nothing.
  rotator->OnChangeRotationInput({0.0005f, 0});
  Frames(60);
  // Had the earlier input of 6 still been in force, this second would have added another 60
  // degrees.
  EXPECT_NEAR(rotator->targetHorizontalRotate, 600.0f, 0.5f);
}

TEST_F(Looking, SensitivityScalesTheTurn) {
  rotator->ResetAngle(TeamNextBot::Hider, Vector3(0));
  rotator->sensitivity = 1.5f;
  rotator->OnChangeRotationInput({1, 0});
  Frames(60);
  // The turn is speed x sensitivity x input x time: 13 for a hider, times 1.5, for one second
  // gives 19.5 degrees.
  EXPECT_NEAR(rotator->targetHorizontalRotate, 13 * 1.5f, 0.05f);
}

class Cameras : public ::testing::Test {
 protected:
  // The world is emptied before and after each test, so a lookup such as Ins() cannot meet a
  // controller or camera left from another test.
  void SetUp() override { ResetWorld(); }
  void TearDown() override { ResetWorld(); }
  VirtualCamera* Cam(const char* name) {
    GameObject* go = GetWorld().CreateObject(name);
    return go->AddComponent<VirtualCamera>();
  }
};

TEST_F(Cameras, SwitchingCyclesThroughTheListWithOneCameraOn) {
  GameObject* main = GetWorld().CreateObject("MainCamera");
  CameraBrain* brain = main->AddComponent<CameraBrain>();
  brain->defaultBlend = 1.5f;
  VirtualCamera* a = Cam("A");
  VirtualCamera* b = Cam("B");
  GameObject* host = GetWorld().CreateObject("CameraController");
  // Kept inactive until the list is filled, so the controller sees both cameras when it starts and
  // leaves only the first one on.
  host->SetActive(false);
  auto* controller = host->AddComponent<CameraControllerVesmar>();
  controller->cameras = {a, b};
  host->SetActive(true);

  EXPECT_EQ(CameraControllerVesmar::Ins(), controller);
  // The test never assigns this field; the controller finds the brain in the scene and takes its
  // blend time from it.
  EXPECT_EQ(controller->mainCamera, brain);
  EXPECT_FLOAT_EQ(controller->TimeChangeCamera(), 1.5f);
  EXPECT_TRUE(a->IsEnabled());
  EXPECT_FALSE(b->IsEnabled());

  GameObject* anchor = GetWorld().CreateObject("Anchor");
  // With the last argument true the switch comes first, so the target goes to the newly chosen
  // camera b and not to a.
  controller->SetCameraFollow(anchor->transform, false, true);
  EXPECT_EQ(controller->currentCamera, b);
  EXPECT_FALSE(a->IsEnabled());
  EXPECT_TRUE(b->IsEnabled());
  EXPECT_EQ(b->follow, anchor->transform);
  EXPECT_EQ(b->lookAt, anchor->transform);

  controller->SwitchCamera();
  EXPECT_EQ(controller->currentCamera, a);
  // The index goes from 1 past the end of the two-camera list and wraps to 0.
  EXPECT_EQ(controller->currentCameraIndex, 0);
  EXPECT_TRUE(a->IsEnabled());
  EXPECT_FALSE(b->IsEnabled());

  // Without switching only the target changes.
  controller->SetCameraFollow(nullptr, true, false);
  EXPECT_EQ(controller->currentCamera, a);
  // A null target is accepted and clears the old one.
  EXPECT_EQ(a->follow, nullptr);
}

TEST_F(Cameras, FollowerKeepsItsOffsetAndFacerTurnsLikeTheCamera) {
  GameObject* target = GetWorld().CreateObject("Target");
  GameObject* follower = GetWorld().CreateObject("Follower");
  follower->SetActive(false);
  auto* follow = follower->AddComponent<FollowPlayerVesmar>();
  follow->target = target->transform;
  follow->offset = Vector3(0, 3, -2);
  follower->SetActive(true);

  GameObject* cam = GetWorld().CreateObject("MainCamera");
  // Nothing links this object to the facing component, which has to find the camera by itself.
  cam->transform->SetEulerAngles(Vector3(20, 135, 0));
  GameObject* face = GetWorld().CreateObject("Face");
  face->transform->SetPosition(Vector3(5, 1, 5));
  face->AddComponent<ObjectLookAtCameraControllerVesmar>();

  target->transform->SetPosition(Vector3(4, 0, 7));
  GetWorld().Step(DT);
  // Target plus offset: (4, 0, 7) + (0, 3, -2) = (4, 3, 5), reached within a single step.
  EXPECT_NEAR(glm::length(follower->transform->Position() - Vector3(4, 3, 5)), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::dot(face->transform->Forward(), cam->transform->Forward()), 1.0f, 1e-4f);
  // Forward alone would leave the roll free; matching up as well fixes the whole rotation. The
  // object copies the camera's orientation and does not turn towards its position.
  EXPECT_NEAR(glm::dot(face->transform->Up(), cam->transform->Up()), 1.0f, 1e-4f);
  EXPECT_NEAR(glm::length(face->transform->Position() - Vector3(5, 1, 5)), 0.0f, 1e-5f);
}
}  // namespace
