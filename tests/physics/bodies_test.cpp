// Rigid bodies: gravity, resting contact, kinematic bodies, collision switches, forces.
#include <gtest/gtest.h>

#include "tests/physics/physics_scene.h"

using namespace physics_test;

namespace {

// Fixture that gives each test its own world with a floor in it, so no body or sleep state carries
// over between tests. The tests place a body with DropBox, advance time with Run and then read
// pose and velocity back through the world interface.
class BodyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world = CreateBulletPhysicsWorld();
    floor = AddFloor(*world);
  }
  // Unit cube, so on a floor whose top is at y = 0 its centre comes to rest at 0.5. EXPECT is used
  // because gtest's ASSERT macros do not compile in a function that returns a value.
  ColliderId DropBox(Vector3 at, RigidBodyDesc body = {}) {
    const ColliderId id = AddBox(*world, at, Vector3(1));
    EXPECT_TRUE(world->AddRigidBody(id, body));
    return id;
  }
  // Time advances in whole steps of DT, so the tests count steps: 60 of them make one second.
  void Run(int steps) {
    for (int i = 0; i < steps; ++i) world->Step(DT);
  }

  std::unique_ptr<IPhysicsWorld> world;
  ColliderId floor;
};

TEST_F(BodyTest, FallsUnderGravityAndComesToRestOnTheFloor) {
  const ColliderId box = DropBox(Vector3(0, 5, 0));
  Run(30);  // half a second of free fall: y = 5 - g t^2 / 2
  // The formula gives 3.77. The tolerance is needed because stepwise integration drifts from it:
  // updating velocity before position over 30 steps falls about 1.27 instead of 1.23.
  EXPECT_NEAR(world->GetPose(box).position.y, 5.0f - 0.5f * 9.81f * 0.25f, 0.1f);
  EXPECT_NEAR(world->GetVelocity(box).y, -9.81f * 0.5f, 0.1f);

  // The box reaches the floor after about a second of falling, so this leaves roughly two more for
  // it to settle.
  Run(150);
  const PhysicsPose rest = world->GetPose(box);
  EXPECT_NEAR(rest.position.y, 0.5f, 0.02f);
  EXPECT_NEAR(rest.position.x, 0.0f, 0.01f);
  EXPECT_LT(glm::length(world->GetVelocity(box)), 0.05f);
  // Bounds must follow the simulated body, not stay where the collider was created.
  EXPECT_NEAR(world->GetBounds(box).center.y, 0.5f, 0.02f);
}

TEST_F(BodyTest, KinematicBodyIgnoresGravityAndReportsItsMotion) {
  RigidBodyDesc kinematic;
  kinematic.isKinematic = true;
  const ColliderId box = DropBox(Vector3(0, 5, 0), kinematic);
  Run(30);
  // Exact comparison is fair here: nothing may integrate a kinematic body, so the pose must come
  // back unchanged.
  EXPECT_EQ(world->GetPose(box).position, Vector3(0, 5, 0));

  world->SetPose(box, At(Vector3(0.5f, 5, 0)));
  world->Step(DT);
  // Velocity comes from the distance between poses over one step: 0.5 units in 1/60 s is 30 units
  // per second.
  EXPECT_NEAR(world->GetVelocity(box).x, 0.5f / DT, 0.1f);

  // Turned dynamic it falls; turned kinematic again it stays where it was.
  world->SetKinematic(box, false);
  Run(30);
  const float fallen = world->GetPose(box).position.y;
  EXPECT_LT(fallen, 4.0f);
  // The box is falling at about 4.9 units per second here. If that speed survived the switch, it
  // would drift some 2.5 units in the next 30 steps.
  world->SetKinematic(box, true);
  Run(30);
  EXPECT_NEAR(world->GetPose(box).position.y, fallen, 1e-5f);
}

TEST_F(BodyTest, KinematicBodyPushesDynamicOnes) {
  RigidBodyDesc kinematic;
  kinematic.isKinematic = true;
  const ColliderId pusher = DropBox(Vector3(-2, 0.5f, 0), kinematic);
  const ColliderId crate = DropBox(Vector3(0, 0.5f, 0));
  // The pusher advances 0.05 per step, 3 units per second, and meets the crate at x = -1, when i
  // is 20. It ends at 0.95 with its front face at 1.45, so a crate that was really pushed has its
  // centre near 1.95; one passed through would still be at 0.
  for (int i = 0; i < 60; ++i) {
    world->SetPose(pusher, At(Vector3(-2 + 0.05f * float(i), 0.5f, 0)));
    world->Step(DT);
  }
  EXPECT_GT(world->GetPose(crate).position.x, 1.0f);
}

TEST_F(BodyTest, WithoutCollisionDetectionItFallsThroughTheFloor) {
  RigidBodyDesc ghost;
  ghost.detectCollisions = false;
  const ColliderId box = DropBox(Vector3(0, 2, 0), ghost);
  // Gravity still acts on the body: one second of fall takes it from 2 to about -2.9.
  Run(60);
  EXPECT_LT(world->GetPose(box).position.y, -1.0f);

  // Switched back on above the floor it lands again.
  world->SetPose(box, At(Vector3(0, 2, 0)));
  // Clears the roughly 9.8 units per second gathered in the fall, which moving the body does not
  // have to reset, so the landing starts from rest.
  world->SetVelocity(box, Vector3(0));
  world->SetDetectCollisions(box, true);
  Run(120);
  EXPECT_NEAR(world->GetPose(box).position.y, 0.5f, 0.02f);
}

TEST_F(BodyTest, WithoutGravityItKeepsItsVelocity) {
  RigidBodyDesc floating;
  floating.useGravity = false;
  const ColliderId box = DropBox(Vector3(0, 5, 0), floating);
  world->SetVelocity(box, Vector3(1, 0, 0));
  Run(60);
  // One second at speed 1 covers 1 unit. The tight tolerance also means the default body may have
  // next to no linear drag.
  EXPECT_NEAR(world->GetPose(box).position.x, 1.0f, 0.01f);
  EXPECT_NEAR(world->GetPose(box).position.y, 5.0f, 1e-4f);
  world->SetUseGravity(box, true);
  Run(30);
  EXPECT_LT(world->GetPose(box).position.y, 4.0f);
}

struct ForceCase {
  const char* name;
  // Decides two things: whether the push is divided by mass (Impulse, Force) and whether it is
  // multiplied by the step time (Force, Acceleration).
  ForceMode mode;
  Vector3 push;
  float expectedSpeed;  // after one step, body of 2 kg
};

// A body at rest falls asleep; a collider placed against it, or its floor taken away, wakes it. A
// collider placed elsewhere does not: it still hangs in the air when its floor then slides away
// (moving a collider wakes only what it arrives at). With one body and with many, which are
// looked for in different ways.
TEST(BodySleep, AColliderArrivingOrLeavingWakesTheBodiesItTouches) {
  enum class Move { PushIntoIt, TakeTheFloor, PlaceElsewhereThenSlideTheFloor };
  struct Case {
    const char* name;
    int others;
    Move move;
    bool moves;  // the watched body moves afterwards
  } cases[] = {
      {"pushed, alone", 0, Move::PushIntoIt, true},
      {"pushed, among many", 80, Move::PushIntoIt, true},
      {"floor taken, alone", 0, Move::TakeTheFloor, true},
      {"floor taken, among many", 80, Move::TakeTheFloor, true},
      {"placed elsewhere, alone", 0, Move::PlaceElsewhereThenSlideTheFloor, false},
      {"placed elsewhere, among many", 80, Move::PlaceElsewhereThenSlideTheFloor, false},
  };
  for (const Case& c : cases) {
    std::unique_ptr<IPhysicsWorld> world = CreateBulletPhysicsWorld();
    // A small floor with its top at y = 0, reaching 2 units from the origin in x and z, so sliding
    // it by 10 uncovers the ground under the watched box.
    const ColliderId floor = AddBox(*world, Vector3(0, -0.5f, 0), Vector3(4, 1, 4), OBSTACLE_LAYER);
    const ColliderId watched = AddBox(*world, Vector3(0, 0.5f, 0), Vector3(1));
    ASSERT_TRUE(world->AddRigidBody(watched, RigidBodyDesc{}));
    // The others start at x = 20 or beyond, in rows of ten, too far away to touch the watched box;
    // they just raise the body count.
    for (int i = 0; i < c.others; ++i) {
      const ColliderId other = AddBox(*world, Vector3(20.0f + float(i % 10) * 2, 0.5f, float(i / 10) * 2), Vector3(1));
      ASSERT_TRUE(world->AddRigidBody(other, RigidBodyDesc{}));
    }
    for (int i = 0; i < 240; ++i) world->Step(DT);  // four seconds at rest: asleep
    // Taken after settling, so the small shifts of coming to rest do not count as movement.
    const Vector3 rest = world->GetPose(watched).position;
    switch (c.move) {
      case Move::PushIntoIt:
        // Covers x from -0.7 to 0.3 while the watched box covers -0.5 to 0.5. The new box has no
        // rigid body, so once awake the watched one has to give way.
        AddBox(*world, Vector3(-0.2f, 0.5f, 0), Vector3(1), OBSTACLE_LAYER);
        break;
      case Move::TakeTheFloor:
        world->SetEnabled(floor, false);
        break;
      case Move::PlaceElsewhereThenSlideTheFloor:
        AddBox(*world, Vector3(-60, 0.5f, 0), Vector3(1), OBSTACLE_LAYER);
        // The floor now spans 8 to 12 in x and z, leaving nothing under the watched box. If the
        // box placed at x = -60 had woken it, it would fall.
        world->SetPose(floor, At(Vector3(10, -0.5f, 10), Quaternion(1, 0, 0, 0), Vector3(4, 1, 4)));
        break;
    }
    for (int i = 0; i < 30; ++i) world->Step(DT);
    const float moved = glm::length(world->GetPose(watched).position - rest);
    // An awake box without a floor falls over a unit in these 30 steps and a sleeping one stays
    // put, so 0.05 separates the two clearly.
    EXPECT_EQ(moved > 0.05f, c.moves) << c.name << ": moved " << moved;
  }
}

TEST(BodyForces, EachModeChangesVelocityByItsRule) {
  // With 2 kg and a step of 1/60 s: 4 / 2 = 2, then 4 unchanged, then 120 / 2 / 60 = 1, then 120 /
  // 60 = 2.
  const ForceCase cases[] = {
      {"impulse divides by mass", ForceMode::Impulse, Vector3(4, 0, 0), 2.0f},
      {"velocity change ignores mass", ForceMode::VelocityChange, Vector3(4, 0, 0), 4.0f},
      {"force acts over the step", ForceMode::Force, Vector3(120, 0, 0), 1.0f},
      {"acceleration ignores mass", ForceMode::Acceleration, Vector3(120, 0, 0), 2.0f},
  };
  for (const ForceCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto world = CreateBulletPhysicsWorld();
    world->SetGravity(Vector3(0));
    const ColliderId ball = AddSphere(*world, Vector3(0), 0.5f);
    RigidBodyDesc body;
    body.mass = 2.0f;
    body.angularDrag = 0;
    world->AddRigidBody(ball, body);
    world->AddForce(ball, c.push, c.mode);
    world->Step(DT);
    EXPECT_NEAR(world->GetVelocity(ball).x, c.expectedSpeed, 1e-3f);
    world->Step(DT);  // forces do not carry over to the next step
    EXPECT_NEAR(world->GetVelocity(ball).x, c.expectedSpeed, 1e-3f);
  }
}

TEST_F(BodyTest, FrozenRotationStaysUpright) {
  RigidBodyDesc body;
  body.constraints = FREEZE_ROTATION;
  // Dropped on the edge of a step it would tip over.
  AddBox(*world, Vector3(1, 0.5f, 0), Vector3(2, 1, 2), OBSTACLE_LAYER);
  const ColliderId box = DropBox(Vector3(0.2f, 3, 0), body);
  Run(120);
  const Quaternion r = world->GetPose(box).rotation;
  // w is the cosine of half the turn, and a quaternion and its negative are the same rotation,
  // hence fabs. The tolerance allows a tilt of about 1.6 degrees.
  EXPECT_NEAR(std::fabs(r.w), 1.0f, 1e-4f);
}

TEST_F(BodyTest, BodyWithCentreOffsetReportsItsObjectPose) {
  ColliderDesc desc;
  desc.center = Vector3(0, 1, 0);
  // The object starts at y = 4 and its shape at 5; GetPose has to take the offset off again after
  // simulation.
  const ColliderId id = world->CreateCollider(desc, At(Vector3(3, 4, 0)));
  world->AddRigidBody(id, RigidBodyDesc{});
  Run(120);
  // The shape rests on the floor: its centre at 0.5, the object 1 below.
  EXPECT_NEAR(world->GetPose(id).position.y, -0.5f, 0.02f);
  EXPECT_NEAR(world->GetPose(id).position.x, 3.0f, 0.01f);
}

TEST(BodyDeterminism, SameStepsGiveTheSamePoses) {
  auto run = [] {
    auto world = CreateBulletPhysicsWorld();
    AddFloor(*world);
    std::vector<ColliderId> boxes;
    for (int i = 0; i < 12; ++i) {
      // Columns 0.7 apart are narrower than the unit boxes, and each box is turned differently, so
      // they collide and tumble into a pile where a small difference in solving order would grow.
      boxes.push_back(AddBox(*world, Vector3(float(i % 3) * 0.7f, 1.0f + float(i) * 1.1f, float(i % 2) * 0.3f),
                             Vector3(1), 0, Euler(float(i) * 7, float(i) * 13, 0)));
      world->AddRigidBody(boxes.back(), RigidBodyDesc{});
    }
    for (int i = 0; i < 180; ++i) world->Step(DT);
    std::vector<Vector3> poses;
    for (ColliderId id : boxes) poses.push_back(world->GetPose(id).position);
    return poses;
  };
  // Each call builds a new world, and positions are compared exactly, without tolerance.
  EXPECT_EQ(run(), run());
}

}  // namespace
