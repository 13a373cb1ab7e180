// Trigger contacts: each pair entered once and left once, whatever ends the contact.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <utility>

#include "tests/physics/physics_scene.h"

using namespace physics_test;

namespace {

using Kind = TriggerEvent::Kind;

// Drives a real physics world with one trigger box in it and checks the enter and exit events it
// hands out. GoogleTest builds a fresh fixture per test, so worlds and event logs don't leak
// between tests. A test places or moves colliders, calls Run to step and gather events, then
// compares running totals from Count. Collect alone gathers what a call such as SetEnabled or
// DestroyCollider queued without a step.
class TriggerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world = CreateBulletPhysicsWorld();
    // The zone spans -1 to 1 in x and z and 0 to 2 in y, on layer 9. Positions in the tests are
    // chosen against these bounds.
    zone = AddBox(*world, Vector3(0, 1, 0), Vector3(2, 2, 2), 9, Quaternion(1, 0, 0, 0), true, &zoneTag);
  }

  // Steps the world and keeps every event of the zone.
  void Run(int steps = 1) {
    for (int i = 0; i < steps; ++i) {
      world->Step(DT);
      Collect();
    }
  }
  void Collect() {
    // The log is appended to and not cleared, so counts cover the whole test. This relies on a
    // take emptying the world's queue; otherwise one event would be counted again after the next
    // step.
    for (const TriggerEvent& e : world->TakeTriggerEvents()) events.push_back(e);
  }
  // Matches the zone as the trigger side only, so an event reported by another trigger, or with
  // the two sides swapped, is not counted.
  int Count(Kind kind, ColliderId other) const {
    return int(std::count_if(events.begin(), events.end(), [&](const TriggerEvent& e) {
      return e.kind == kind && e.trigger == zone && e.other == other;
    }));
  }

  std::unique_ptr<IPhysicsWorld> world;
  // Only the addresses of these tags matter: they are passed as user data and compared as
  // pointers, and their values are not read.
  int zoneTag = 0, otherTag = 0;
  ColliderId zone;
  std::vector<TriggerEvent> events;
};

TEST_F(TriggerTest, BodyFallingThroughEntersAndLeavesOnce) {
  const ColliderId ball = AddSphere(*world, Vector3(0, 6, 0), 0.3f, 0, false, &otherTag);
  RigidBodyDesc body;
  world->AddRigidBody(ball, body);
  Run(150);  // falls through the zone and far below it
  EXPECT_LT(world->GetPose(ball).position.y, -5.0f);
  EXPECT_EQ(Count(Kind::Enter, ball), 1);
  EXPECT_EQ(Count(Kind::Exit, ball), 1);
  // Count ignores other pairs, so the total size proves nothing else was reported. ASSERT stops
  // here before the indexing below could run past the end.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].kind, Kind::Enter);
  EXPECT_EQ(events[0].triggerUserData, &zoneTag);
  EXPECT_EQ(events[0].otherUserData, &otherTag);
}

TEST_F(TriggerTest, StaticColliderMovedThroughEntersAndLeavesOnce) {
  const ColliderId mover = AddSphere(*world, Vector3(-3, 1, 0), 0.25f);
  for (int i = 0; i <= 60; ++i) {
    world->SetPose(mover, At(Vector3(-3 + 0.1f * float(i), 1, 0)));
    Run();
    // Contact reaches the half width 1 plus the radius 0.25. Positions advance by 0.1, so i = 17
    // gives -1.3 (outside) and i = 18 gives -1.2 (inside); none lands on the 1.25 limit, where
    // rounding would decide.
    const bool inside = -3 + 0.1f * float(i) > -1.25f && -3 + 0.1f * float(i) < 1.25f;
    // Enters minus exits is the current contact state, so an event arriving even one step late
    // fails here, which the totals after the loop would miss.
    EXPECT_EQ(Count(Kind::Enter, mover) - Count(Kind::Exit, mover), inside ? 1 : 0) << "at step " << i;
  }
  EXPECT_EQ(Count(Kind::Enter, mover), 1);
  EXPECT_EQ(Count(Kind::Exit, mover), 1);
}

TEST_F(TriggerTest, DisablingInsideLeavesOnceAndReEnablingEntersAgain) {
  const ColliderId ball = AddSphere(*world, Vector3(0, 1, 0), 0.3f);
  Run();
  EXPECT_EQ(Count(Kind::Enter, ball), 1);

  world->SetEnabled(ball, false);
  Collect();  // left at once, before any step
  EXPECT_EQ(Count(Kind::Exit, ball), 1);
  Run(5);
  EXPECT_EQ(Count(Kind::Exit, ball), 1);
  EXPECT_EQ(Count(Kind::Enter, ball), 1);

  world->SetEnabled(ball, true);
  // The ball has not moved since it was disabled, so the second enter must come from enabling
  // alone.
  Run(3);
  EXPECT_EQ(Count(Kind::Enter, ball), 2);
  EXPECT_EQ(Count(Kind::Exit, ball), 1);

  world->SetEnabled(zone, false);  // the trigger itself
  Run(3);
  EXPECT_EQ(Count(Kind::Exit, ball), 2);
  EXPECT_EQ(Count(Kind::Enter, ball), 2);
}

TEST_F(TriggerTest, DestroyingInsideLeavesOnceWithItsUserData) {
  const ColliderId ball = AddSphere(*world, Vector3(0, 1, 0), 0.3f, 0, false, &otherTag);
  Run();
  world->DestroyCollider(ball);
  Run(3);
  EXPECT_EQ(Count(Kind::Enter, ball), 1);
  ASSERT_EQ(Count(Kind::Exit, ball), 1);
  // The last event is the ball's exit, and it must still carry the tag although the collider was
  // destroyed before the events were taken.
  EXPECT_EQ(events.back().otherUserData, &otherTag);

  // Destroying the trigger leaves its other pairs too.
  const ColliderId second = AddSphere(*world, Vector3(0.5f, 1, 0), 0.3f);
  Run();
  world->DestroyCollider(zone);
  Run(2);
  EXPECT_EQ(Count(Kind::Enter, second), 1);
  EXPECT_EQ(Count(Kind::Exit, second), 1);
}

TEST_F(TriggerTest, EnterAndExitInOneBatchAreBothReported) {
  const ColliderId ball = AddSphere(*world, Vector3(0, 1, 0), 0.3f);
  // Steps directly instead of through Run, which would take the enter before the destroy. Both
  // events must wait in the queue together, in order.
  world->Step(DT);
  world->DestroyCollider(ball);
  Collect();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].kind, Kind::Enter);
  EXPECT_EQ(events[1].kind, Kind::Exit);
}

TEST_F(TriggerTest, CharacterWalkingIntoAStaticTriggerEntersIt) {
  AddFloor(*world);
  const ColliderId player = world->CreateCharacter(Capsule(), At(Vector3(-4, 0.92f, 0)));
  for (int i = 0; i < 80; ++i) {
    // 80 moves of 0.1 carry the character from x = -4 to about 4, out past the far side of the
    // zone. The separate downward move keeps it on the floor.
    world->MoveCharacter(player, Vector3(0.1f, 0, 0));
    world->MoveCharacter(player, Vector3(0, -0.1f, 0));
    Run();
  }
  EXPECT_GT(world->GetPose(player).position.x, 3.5f);
  EXPECT_EQ(Count(Kind::Enter, player), 1);
  EXPECT_EQ(Count(Kind::Exit, player), 1);
}

TEST_F(TriggerTest, KinematicTriggerHitsACharacterAndAWall) {
  // Everything here sits around y = 10, well above the fixture's zone, so that trigger takes no
  // part.
  const ColliderId character = world->CreateCharacter(Capsule(), At(Vector3(0, 10, 0)));
  const ColliderId wall = AddBox(*world, Vector3(0, 10, 4), Vector3(4, 4, 0.3f), OBSTACLE_LAYER);
  const ColliderId bullet = AddBox(*world, Vector3(0, 10, -3), Vector3(0.2f), 0, Quaternion(1, 0, 0, 0), true);
  RigidBodyDesc kinematic;
  kinematic.isKinematic = true;
  ASSERT_TRUE(world->AddRigidBody(bullet, kinematic));
  // Count only accepts the zone as trigger, so this test keeps its own log and a matching count
  // for the bullet.
  std::vector<TriggerEvent> seen;
  for (int i = 0; i < 60; ++i) {
    // The box is 0.2 deep and advances 0.125 a step, so successive poses overlap and nothing thin
    // is skipped. The pose repeats the size given at creation.
    world->SetPose(bullet, At(Vector3(0, 10, -3 + 0.125f * float(i)), Quaternion(1, 0, 0, 0), Vector3(0.2f)));
    world->Step(DT);
    for (const TriggerEvent& e : world->TakeTriggerEvents()) seen.push_back(e);
  }
  auto count = [&](Kind kind, ColliderId other) {
    return std::count_if(seen.begin(), seen.end(), [&](const TriggerEvent& e) {
      return e.kind == kind && e.trigger == bullet && e.other == other;
    });
  };
  EXPECT_EQ(count(Kind::Enter, character), 1);
  EXPECT_EQ(count(Kind::Exit, character), 1);
  EXPECT_EQ(count(Kind::Enter, wall), 1);
  EXPECT_EQ(world->GetPose(character).position, Vector3(0, 10, 0));  // a trigger pushes nothing
}

TEST_F(TriggerTest, LayerMatrixAndDetectCollisionsKeepPairsOut) {
  const ColliderId ignored = AddSphere(*world, Vector3(0, 1, 0), 0.3f, 4);
  const ColliderId quiet = AddSphere(*world, Vector3(0.5f, 1, 0), 0.3f, 0);
  RigidBodyDesc body;
  // Without gravity the sphere stays inside the zone, so a missing event can only come from the
  // switched-off detection.
  body.useGravity = false;
  body.detectCollisions = false;
  world->AddRigidBody(quiet, body);
  // Set before the first step, or the overlap would already have been reported. The layers are
  // given as (9, 4) and read back as (4, 9), which checks that the matrix is symmetric.
  world->SetLayerCollision(9, 4, false);
  EXPECT_FALSE(world->GetLayerCollision(4, 9));
  EXPECT_EQ(world->GetLayerCollisionMask(4), ALL_LAYERS & ~LayerMaskOf(9));
  Run(3);
  EXPECT_TRUE(events.empty());

  world->SetLayerCollision(4, 9, true);
  world->SetDetectCollisions(quiet, true);
  // Neither sphere has moved, so lifting each filter must be enough to report an overlap that
  // already existed.
  Run();
  EXPECT_EQ(Count(Kind::Enter, ignored), 1);
  EXPECT_EQ(Count(Kind::Enter, quiet), 1);
}

TEST_F(TriggerTest, TwoTriggersMakeOnePair) {
  const ColliderId other = AddBox(*world, Vector3(0.5f, 1, 0), Vector3(1), 0, Quaternion(1, 0, 0, 0), true);
  Run(3);
  const std::vector<TriggerEvent> all = events;
  // Both boxes are triggers, yet only one event is expected, with the zone, created first, as its
  // trigger; a mirrored event would make the size 2.
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].trigger, zone);
  EXPECT_EQ(all[0].other, other);
}

TEST_F(TriggerTest, TriggerTouchingStaticGeometryIsReportedOnce) {
  const ColliderId floor = AddFloor(*world);
  // Half the height is 1, so the underside is at -0.1 here and at 0.1 after the later move. Both
  // are clear of exact touching at 0.
  world->SetPose(zone, At(Vector3(0, 0.9f, 0), Quaternion(1, 0, 0, 0), Vector3(2)));  // sinks 0.1 into the floor
  Run(10);
  EXPECT_EQ(Count(Kind::Enter, floor), 1);
  EXPECT_EQ(Count(Kind::Exit, floor), 0);
  world->SetPose(zone, At(Vector3(0, 1.1f, 0), Quaternion(1, 0, 0, 0), Vector3(2)));
  Run();
  EXPECT_EQ(Count(Kind::Exit, floor), 1);
}

// Colliders that rest for a few steps, move on, rest again, are switched off and on, while the
// zones stay, sway or move: the contacts the events describe are the ones the geometry says, every step
// (a collider at rest settles in the broadphase's fixed tree, which the update searches only for
// what changed).
TEST(TriggerCrowd, ContactsFollowCollidersThatRestAndMove) {
  std::unique_ptr<IPhysicsWorld> world = CreateBulletPhysicsWorld();
  constexpr int ZONES = 4, MOVERS = 12;
  std::vector<ColliderId> zones;
  std::vector<float> zoneX;
  for (int z = 0; z < ZONES; ++z) {
    zoneX.push_back(8.0f * float(z));
    zones.push_back(AddBox(*world, Vector3(zoneX.back(), 1, 0), Vector3(2), 9, Quaternion(1, 0, 0, 0), true));
  }
  struct Mover {
    ColliderId id;
    int spot = 0;  // stands at x = 4 spot: inside a zone or between two
    int hold = 0;  // steps left where it stands
    bool enabled = true;
  };
  // The fixed seed makes a failing step repeatable with the same standard library.
  std::mt19937 random(3);
  auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
  auto place = [&](const Mover& m) {
    // The offsets spread movers sharing a spot by at most 0.4 in x and z without changing which
    // zone holds them. Even spots stay within 1 of a zone centre, even when zone 1 sways by 0.3 in
    // z, while odd spots stay over 3 away.
    const float x = 4.0f * float(m.spot) + 0.1f * float(m.id.index % 5);
    world->SetPose(m.id, At(Vector3(x, 1, 0.2f * float(m.id.index % 3))));
  };
  std::vector<Mover> movers(MOVERS);
  for (Mover& m : movers) {
    m.id = AddSphere(*world, Vector3(-50, 1, 0), 0.25f);
    m.spot = pick(2 * ZONES);
    place(m);
  }
  std::set<std::pair<uint32_t, uint32_t>> touching;  // (zone, mover) indices as the events say
  for (int step = 0; step < 400; ++step) {
    if (step == 200) {  // a zone moves over a place between zones
      // From 24 to 28: movers resting at spot 6 must leave and those at spot 7 must enter, though
      // they did not move themselves.
      zoneX[3] = 28.0f;
      world->SetPose(zones[3], At(Vector3(zoneX[3], 1, 0), Quaternion(1, 0, 0, 0), Vector3(2)));
    }
    // Another sways a little every step (across its depth, so what it holds stays the same).
    world->SetPose(zones[1], At(Vector3(zoneX[1], 1, 0.3f * std::sin(0.1f * float(step))), Quaternion(1, 0, 0, 0),
                                Vector3(2)));
    for (Mover& m : movers) {
      // The decrement happens after the test, so a hold of 3 skips three steps and the mover acts
      // on the fourth.
      if (m.hold-- > 0) continue;
      m.hold = pick(9);  // 0-8 steps: long enough rests settle in the fixed tree
      const int what = pick(10);
      if (what == 0) {
        m.enabled = !m.enabled;
        world->SetEnabled(m.id, m.enabled);
      } else {
        // A disabled mover is moved too, so enabling it later may put it straight into a different
        // zone.
        m.spot = pick(2 * ZONES);
        place(m);
      }
    }
    world->Step(DT);
    for (const TriggerEvent& e : world->TakeTriggerEvents()) {
      const auto key = std::make_pair(e.trigger.index, e.other.index);
      if (e.kind == TriggerEvent::Kind::Enter) {
        // The set replays the events: an insert that finds the pair present means a repeated
        // enter, and an erase that removes nothing means an exit without one.
        EXPECT_TRUE(touching.insert(key).second) << "entered twice, step " << step;
      } else {
        EXPECT_EQ(touching.erase(key), 1u) << "left without entering, step " << step;
      }
    }
    std::set<std::pair<uint32_t, uint32_t>> expected;
    for (const Mover& m : movers) {
      if (!m.enabled) continue;
      // The expected set is rebuilt from positions alone, independent of events. Ignoring the
      // small offset is fine, since spot and zone centres are either equal or at least 4 apart.
      const float x = 4.0f * float(m.spot);
      for (int z = 0; z < ZONES; ++z)
        if (std::abs(zoneX[size_t(z)] - x) < 1.0f) expected.insert({zones[size_t(z)].index, m.id.index});
    }
    // Stops at the first mismatch, because one lost event would leave the set wrong in later steps
    // as well.
    ASSERT_EQ(touching, expected) << "step " << step;
  }
}

}  // namespace
