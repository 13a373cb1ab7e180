// Character controller: sliding, steps, slopes, ceilings, ground state, determinism.
#include <gtest/gtest.h>

#include "tests/physics/physics_scene.h"

using namespace physics_test;

namespace {

// Checks the character controller by moving a capsule through small scenes and comparing where it
// ends with the geometry. Spawn must come first, because it stores the id that Walk and Position
// use. Walk then plays frames of two moves each, sideways and down, so the flags and ground state
// read after it follow a downward press. The world is never stepped here: the tests rely on
// MoveCharacter and SetPose acting at once. Expected positions come from wall faces, the 0.4 m
// radius and the 0.9 m half height.
constexpr float STAND_Y = 0.9f;  // capsule centre of a 1.8 m character standing on y = 0

class CharacterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world = CreateBulletPhysicsWorld();
    AddFloor(*world);
  }

  ColliderId Spawn(Vector3 position, CharacterDesc desc = Capsule()) {
    // Kept in the fixture as well as returned; a second call would point Walk and Position at the
    // new character.
    character = world->CreateCharacter(desc, At(position));
    return character;
  }

  // One game frame: the walk step, then the downward press that keeps the body on the ground.
  void Walk(Vector3 perFrame, int frames, float press = 0.1f) {
    for (int i = 0; i < frames; ++i) {
      world->MoveCharacter(character, perFrame);
      world->MoveCharacter(character, Vector3(0, -press, 0));
    }
  }

  Vector3 Position() const { return world->GetPose(character).position; }

  std::unique_ptr<IPhysicsWorld> world;
  ColliderId character;
};

TEST_F(CharacterTest, FallsToTheGroundAndReportsIt) {
  Spawn(Vector3(0, 3, 0));
  // The capsule's foot goes from 2.1 to 1.6, still clear of the floor, so no flag may be set.
  EXPECT_EQ(world->MoveCharacter(character, Vector3(0, -0.5f, 0)), uint32_t(COLLIDED_NONE));
  EXPECT_FALSE(world->IsGrounded(character));
  EXPECT_NEAR(Position().y, 2.5f, 1e-4f);

  // The remaining 1.6 m needs 16 presses of 0.1; the other presses push against the floor.
  Walk(Vector3(0), 30);
  EXPECT_TRUE(world->IsGrounded(character));
  EXPECT_EQ(world->GetCollisionFlags(character) & COLLIDED_BELOW, uint32_t(COLLIDED_BELOW));
  EXPECT_NEAR(Position().y, STAND_Y, 0.02f);

  // A walk step on the ground stays on it; the same step in the air does not touch anything.
  world->MoveCharacter(character, Vector3(0.1f, 0, 0));
  EXPECT_TRUE(world->IsGrounded(character));
  world->SetPose(character, At(Vector3(0, 5, 0)));
  // This downward move finds nothing below at y = 4.9, so the sideways move after it must not
  // bring the grounded state back or change the height.
  world->MoveCharacter(character, Vector3(0, -0.1f, 0));
  world->MoveCharacter(character, Vector3(0.1f, 0, 0));
  EXPECT_FALSE(world->IsGrounded(character));
  EXPECT_NEAR(Position().y, 4.9f, 1e-4f);
}

TEST_F(CharacterTest, SlidesAlongAWallKeepingTheParallelPart) {
  AddBox(*world, Vector3(0, 1.5f, 2.0f), Vector3(40, 3, 0.3f), OBSTACLE_LAYER);
  Spawn(Vector3(0, STAND_Y, 0));
  // The wall's near face is at 2 - 0.15 = 1.85, so the centre can reach z = 1.45. That takes about
  // 15 frames; the rest slide along x and must still add up to 60 * 0.1 = 6 m.
  Walk(Vector3(0.1f, 0, 0.1f), 60);

  const Vector3 p = Position();
  EXPECT_NEAR(p.x, 6.0f, 0.02f);                       // none of the parallel motion is lost
  EXPECT_LT(p.z, 2.0f - 0.15f - 0.4f + 1e-3f);         // never inside the wall
  EXPECT_GT(p.z, 2.0f - 0.15f - 0.4f - 0.05f);         // pressed against it
  EXPECT_NEAR(p.y, STAND_Y, 0.02f);
  EXPECT_TRUE(world->IsGrounded(character));
  EXPECT_NE(world->MoveCharacter(character, Vector3(0.1f, 0, 0.1f)) & COLLIDED_SIDES, 0u);
}

TEST_F(CharacterTest, StopsInACorner) {
  AddBox(*world, Vector3(0, 1.5f, 2.0f), Vector3(10, 3, 0.3f), OBSTACLE_LAYER);
  AddBox(*world, Vector3(2.0f, 1.5f, 0), Vector3(0.3f, 3, 10), OBSTACLE_LAYER);
  Spawn(Vector3(0, STAND_Y, 0));
  // The speeds differ, so the walls are met at different times: x reaches its limit of 1.45 after
  // about 15 frames, z after about 21. The character has to slide along the first wall into the
  // second.
  Walk(Vector3(0.1f, 0, 0.07f), 60);
  const Vector3 p = Position();
  EXPECT_NEAR(p.x, 2.0f - 0.15f - 0.4f, 0.05f);
  EXPECT_NEAR(p.z, 2.0f - 0.15f - 0.4f, 0.05f);
}

// One step height tried at one walking speed. Heights of 0.28 and 0.33 lie on either side of the
// 0.3 step offset, and each is tried slowly and fast, so the outcome must depend on height and not
// on speed.
struct StepCase {
  float height;
  float perFrame;  // walking speed, metres per frame
  bool climbs;
};

class CharacterStepTest : public CharacterTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(CharacterStepTest, ClimbsStepsUpToTheStepOffset) {
  const StepCase step = GetParam();
  AddBox(*world, Vector3(3, step.height * 0.5f, 0), Vector3(2, step.height, 4), OBSTACLE_LAYER);
  Spawn(Vector3(0, STAND_Y, 0));
  // Rounded because 3 / perFrame may fall just short of a whole number in floating point, and
  // cutting it off would lose a frame. A speed of 0.02 gives 150 frames, 0.25 gives 12.
  Walk(Vector3(step.perFrame, 0, 0), int(std::lround(3.0f / step.perFrame)));  // onto the step's middle, or against it

  const Vector3 p = Position();
  if (step.climbs) {
    EXPECT_NEAR(p.x, 3.0f, 0.02f);
    EXPECT_NEAR(p.y, STAND_Y + step.height, 0.02f);
    EXPECT_TRUE(world->IsGrounded(character));
  } else {
    // The step's face is at x = 2, so the centre stops one radius before it. A 0.33 step meets the
    // rounded foot slightly below its widest part, which lets the centre get to about 1.606,
    // within the margin.
    EXPECT_NEAR(p.x, 2.0f - 0.4f, 0.03f);
    EXPECT_NEAR(p.y, STAND_Y, 0.02f);
  }
}

INSTANTIATE_TEST_SUITE_P(Heights, CharacterStepTest,
                         ::testing::Values(StepCase{0.1f, 0.05f, true}, StepCase{0.28f, 0.02f, true},
                                           StepCase{0.28f, 0.25f, true}, StepCase{0.33f, 0.02f, false},
                                           StepCase{0.33f, 0.25f, false}, StepCase{0.5f, 0.05f, false},
                                           StepCase{1.0f, 0.25f, false}));

TEST_F(CharacterTest, WalksUpAWalkableRampAndStandsOnIt) {
  AddRamp(*world, 1.0f, 30.0f);
  Spawn(Vector3(0, STAND_Y, 0));
  Walk(Vector3(0.1f, 0, 0), 40);  // 4 m along x

  const Vector3 p = Position();
  EXPECT_GT(p.x, 3.9f);  // the slope does not slow the walk down much
  // The capsule's lowest point rests on the slope: centre height above the surface is
  // radius / cos(30) + the straight half.
  const float surface = (p.x - 1.0f) * std::tan(glm::radians(30.0f));
  // At x = 4 the surface is 3 * tan(30) = 1.732 high, and the centre is 0.462 + 0.5 above it, at
  // about 2.694.
  EXPECT_NEAR(p.y, surface + 0.4f / std::cos(glm::radians(30.0f)) + 0.5f, 0.03f);
  EXPECT_TRUE(world->IsGrounded(character));

  // Standing still it stays put: gravity's press does not make it slide.
  const Vector3 standing = Position();
  // Sixty presses add up to 6 m of downward motion, so even a small slide per frame would show
  // against the 1 mm margin.
  Walk(Vector3(0), 60);
  EXPECT_NEAR(Position().x, standing.x, 1e-3f);
  EXPECT_NEAR(Position().y, standing.y, 1e-3f);
  EXPECT_TRUE(world->IsGrounded(character));
}

TEST_F(CharacterTest, IsBlockedByASlopeSteeperThanTheLimit) {
  AddRamp(*world, 1.0f, 60.0f);
  Spawn(Vector3(0, STAND_Y, 0));
  Walk(Vector3(0.1f, 0, 0), 40);

  const Vector3 p = Position();
  // A foot of radius 0.4 standing on the floor touches the 60 degree face when its centre is at
  // about x = 0.77; unblocked, the walk would reach 4.
  EXPECT_LT(p.x, 1.0f);
  EXPECT_LT(p.y, STAND_Y + 0.35f);  // at most the height of the slope under its rounded foot
  EXPECT_TRUE(world->IsGrounded(character));
}

TEST_F(CharacterTest, IsStoppedByACeiling) {
  AddBox(*world, Vector3(0, 2.5f, 0), Vector3(4, 0.2f, 4), OBSTACLE_LAYER);  // underside at 2.4
  Spawn(Vector3(0, STAND_Y, 0));
  // The head starts at 1.8, so only 0.6 of the requested 1.0 is free. The checks below allow it to
  // stop up to 0.03 short of the ceiling.
  const uint32_t flags = world->MoveCharacter(character, Vector3(0, 1.0f, 0));
  EXPECT_NE(flags & COLLIDED_ABOVE, 0u);
  EXPECT_LT(Position().y + 0.9f, 2.4f + 1e-4f);
  EXPECT_GT(Position().y + 0.9f, 2.4f - 0.03f);
}

TEST_F(CharacterTest, IgnoresTriggersAndMaskedLayersAndIsSeenByRays) {
  AddBox(*world, Vector3(2, 1, 0), Vector3(0.3f, 2, 4), 0, Quaternion(1, 0, 0, 0), /*isTrigger=*/true);
  AddBox(*world, Vector3(4, 1, 0), Vector3(0.3f, 2, 4), /*layer=*/3);
  CharacterDesc desc = Capsule();
  desc.collisionMask = ALL_LAYERS & ~LayerMaskOf(3);
  desc.layer = 6;
  Spawn(Vector3(0, STAND_Y, 0), desc);
  // Both boxes stand across the path, at x = 2 and x = 4, so reaching 6 proves that neither
  // stopped the walk.
  Walk(Vector3(0.1f, 0, 0), 60);
  EXPECT_NEAR(Position().x, 6.0f, 0.02f);

  // The mask holds only the character's own layer, so the floor on layer 8 cannot be the hit.
  const auto hit = world->Raycast(Vector3(6, 5, 0), Vector3(0, -1, 0), 10, LayerMaskOf(6));
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider, character);
}

TEST_F(CharacterTest, DisabledDoesNotMoveAndTeleportsBySetPose) {
  Spawn(Vector3(0, STAND_Y, 0));
  world->SetEnabled(character, false);
  EXPECT_EQ(world->MoveCharacter(character, Vector3(1, 0, 0)), uint32_t(COLLIDED_NONE));
  EXPECT_NEAR(Position().x, 0.0f, 1e-6f);
  world->SetEnabled(character, true);
  world->SetPose(character, At(Vector3(5, 3, 5)));
  EXPECT_EQ(Position(), Vector3(5, 3, 5));
  // The floor is 3 m below, so the one collider found is the character: queries see the new pose
  // without a step.
  EXPECT_TRUE(world->OverlapSphere(Vector3(5, 3, 5), 0.1f).size() == 1);
}

TEST_F(CharacterTest, RecoversWhenSomethingIsPlacedInsideIt) {
  Spawn(Vector3(0, STAND_Y, 0));
  AddBox(*world, Vector3(0.6f, 1, 0), Vector3(0.6f, 2, 2), OBSTACLE_LAYER);  // overlaps by 0.1
  // The move is straight down, so any change in x comes from being pushed out. The box's face is
  // at 0.3, which puts the free position at or below x = -0.1.
  world->MoveCharacter(character, Vector3(0, -0.05f, 0));
  EXPECT_LT(Position().x, 0.3f - 0.4f + 1e-3f);
  EXPECT_TRUE(world->IsGrounded(character));
}

TEST(CharacterDeterminism, SameMovesGiveTheSamePositions) {
  auto run = [] {
    auto world = CreateBulletPhysicsWorld();
    AddFloor(*world);
    AddRamp(*world, 2.0f, 25.0f);
    AddBox(*world, Vector3(1, 0.1f, 3), Vector3(2, 0.2f, 2), OBSTACLE_LAYER);
    AddBox(*world, Vector3(-3, 1.5f, 0), Vector3(0.3f, 3, 8), OBSTACLE_LAYER, Euler(0, 30, 0));
    const ColliderId c = world->CreateCharacter(Capsule(), At(Vector3(0, 2, 0)));
    std::vector<Vector3> path;
    for (int i = 0; i < 240; ++i) {
      // Without obstacles this is a circle of radius 0.12 / 0.05 = 2.4 m, walked almost twice,
      // which leads the character to the step and the ramp.
      const float a = float(i) * 0.05f;
      world->MoveCharacter(c, Vector3(std::cos(a), 0, std::sin(a)) * 0.12f);
      world->MoveCharacter(c, Vector3(0, -0.1f, 0));
      // Each frame is recorded, so runs that drift apart and meet again still differ.
      path.push_back(world->GetPose(c).position);
    }
    return path;
  };
  EXPECT_EQ(run(), run());
}

}  // namespace
