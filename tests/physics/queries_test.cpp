// Ray casts, sphere casts, sphere overlaps and collider bounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <vector>

#include "tests/physics/physics_scene.h"

using namespace physics_test;

namespace {

// Checks the physics world's queries in two ways: against hand-computed numbers in a tiny fixed
// scene, and against each other in randomly filled ones. The fixture is built anew for each of its
// tests and puts three boxes along the x axis, so a ray from the origin along +x meets a trigger,
// then the near wall, then the far one. The RaycastNearest tests use the full, sorted hit list as
// the reference for the single-hit, yes/no and fan queries. The remaining tests build their own
// worlds to check collider bounds, refused descriptions and stale ids.
class QueryTest : public ::testing::Test {
 protected:
  // Along x the trigger spans 1.5 to 2.5, the near wall 4.75 to 5.25 and the far wall 9.75 to
  // 10.25; all three reach from -2 to 2 in y and z. Only the near wall is on OBSTACLE_LAYER. Many
  // expected distances below come straight from these spans, so moving or resizing a box changes
  // them.
  void SetUp() override {
    world = CreateBulletPhysicsWorld();
    near = AddBox(*world, Vector3(5, 0, 0), Vector3(0.5f, 4, 4), OBSTACLE_LAYER, Quaternion(1, 0, 0, 0),
                  false, &nearTag);
    far = AddBox(*world, Vector3(10, 0, 0), Vector3(0.5f, 4, 4), 0, Quaternion(1, 0, 0, 0), false, &farTag);
    trigger = AddBox(*world, Vector3(2, 0, 0), Vector3(1, 4, 4), 0, Quaternion(1, 0, 0, 0), true);
  }

  std::unique_ptr<IPhysicsWorld> world;
  // Only the addresses of these tags matter: they are handed over as user data and compared as
  // pointers, and their values are never read.
  int nearTag = 0, farTag = 0;
  ColliderId near, far, trigger;
};

TEST_F(QueryTest, RaycastRespectsTheLayerMask) {
  const Vector3 origin(0), right(1, 0, 0);
  const auto wall = world->Raycast(origin, right, 100, LayerMaskOf(OBSTACLE_LAYER));
  ASSERT_TRUE(wall.has_value());
  EXPECT_EQ(wall->collider, near);
  EXPECT_EQ(wall->userData, &nearTag);
  // The wall is 0.5 thick and centred at x = 5, so its front face is at 5 - 0.25 = 4.75. The far
  // wall's 9.75 below is found the same way.
  EXPECT_NEAR(wall->distance, 4.75f, 1e-3f);
  EXPECT_NEAR(wall->point.x, 4.75f, 1e-3f);
  EXPECT_NEAR(wall->normal.x, -1.0f, 1e-3f);

  const auto past = world->Raycast(origin, right, 100, ALL_LAYERS & ~LayerMaskOf(OBSTACLE_LAYER));
  ASSERT_TRUE(past.has_value());
  EXPECT_EQ(past->collider, far);
  EXPECT_EQ(past->userData, &farTag);
  EXPECT_NEAR(past->distance, 9.75f, 1e-3f);

  // Nothing in the scene is on layer 3. The next two rays fail for other reasons: one ends at 4.7,
  // just before the face at 4.75, and the other points away from every box.
  EXPECT_FALSE(world->Raycast(origin, right, 100, LayerMaskOf(3)).has_value());
  EXPECT_FALSE(world->Raycast(origin, right, 4.7f, ALL_LAYERS).has_value());  // too short
  EXPECT_FALSE(world->Raycast(origin, -right, 100, ALL_LAYERS).has_value());
}

// A fan or a ray told which colliders it wants gives each ray's hit on those as the plain fan
// does; it may leave other entries empty, and casts nothing when none of those is in reach.
TEST_F(QueryTest, FanForWantedCollidersKeepsTheirHitsAndSkipsWhenNoneIsNear) {
  // The first three rays cross both walls: the second, for example, is at y = 0.95 on the near
  // face and y = 1.95 on the far one, still within the half height of 2. The last points away and
  // meets nothing.
  const std::vector<Vector3> directions = {Vector3(1, 0, 0), Vector3(1, 0.2f, 0.1f), Vector3(1, -0.1f, -0.2f),
                                           Vector3(-1, 0, 0)};
  // A null wantedTag means that no collider is wanted. With allEmpty set, every fan entry and
  // every single ray must come back empty; without it, at least one of them must hold a hit.
  struct Case {
    const char* name;
    float length;
    uint32_t mask;
    const int* wantedTag;
    bool allEmpty;
  };
  // Wanting a collider does not make rays pass through the others. In the second case each plain
  // hit is the near wall, so a returned hit must be that wall although the far one is wanted. In
  // the third, length 6 reaches the near wall at 4.75 but not the far one at 9.75, so nothing may
  // come back.
  const Case cases[] = {
      {"the near wall wanted", 100, ALL_LAYERS, &nearTag, false},
      {"the far wall wanted behind the near one", 100, ALL_LAYERS, &farTag, false},
      {"the far wall wanted, out of reach", 6, ALL_LAYERS, &farTag, true},
      {"the far wall wanted, the near one masked out", 100, ALL_LAYERS & ~LayerMaskOf(OBSTACLE_LAYER), &farTag, false},
      {"nothing wanted", 100, ALL_LAYERS, nullptr, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto plain = world->RaycastFan(Vector3(0), directions, c.length, c.mask);
    // The null check in the predicate keeps "nothing wanted" from matching a collider whose user
    // data is itself null.
    const auto wanted = world->RaycastFan(Vector3(0), directions, c.length, c.mask, false,
                                          [&](void* userData) { return c.wantedTag && userData == c.wantedTag; });
    ASSERT_EQ(wanted.size(), directions.size());
    bool anyPlain = false, anyWanted = false;
    for (size_t i = 0; i < directions.size(); ++i) {
      anyPlain |= plain[i].has_value();
      anyWanted |= wanted[i].has_value();
      // A single ray told the same gives what that entry may give.
      const auto single = world->Raycast(Vector3(0), directions[i], c.length, c.mask, false,
                                         [&](void* userData) { return c.wantedTag && userData == c.wantedTag; });
      anyWanted |= single.has_value();
      // The fan entry and the single ray are held to the same rule: a hit is required when the
      // plain hit is wanted, and otherwise optional, but if present it must name the plain hit's
      // collider.
      for (const auto* told : {&wanted[i], &single}) {
        if (plain[i] && plain[i]->userData == c.wantedTag) {
          ASSERT_TRUE(told->has_value()) << "ray " << i;
          EXPECT_EQ((*told)->collider, plain[i]->collider) << "ray " << i;
          EXPECT_EQ((*told)->point, plain[i]->point) << "ray " << i;
        } else if (*told) {
          EXPECT_EQ((*told)->collider, plain[i]->collider) << "ray " << i;
        }
      }
    }
    EXPECT_TRUE(anyPlain);  // every case's rays meet a wall
    // This keeps the optional branch above from passing on empty results alone, and it proves that
    // the out-of-reach and nothing-wanted cases return no hit at all, even though their plain rays
    // do hit a wall.
    EXPECT_EQ(!anyWanted, c.allEmpty);
  }
}

TEST_F(QueryTest, RaycastSeesTriggersOnlyWhenAsked) {
  const auto solid = world->Raycast(Vector3(0), Vector3(1, 0, 0), 100);
  ASSERT_TRUE(solid.has_value());
  EXPECT_EQ(solid->collider, near);
  const auto any = world->Raycast(Vector3(0), Vector3(1, 0, 0), 100, ALL_LAYERS, true);
  ASSERT_TRUE(any.has_value());
  EXPECT_EQ(any->collider, trigger);
  // The trigger is 1 thick and centred at x = 2, so its front face is at 1.5.
  EXPECT_NEAR(any->distance, 1.5f, 1e-3f);
}

TEST_F(QueryTest, RaycastIgnoresTheColliderItStartsIn) {
  // The origin is the centre of the near wall, so the ray has to leave that wall without reporting
  // it and go on to the far one.
  const auto hit = world->Raycast(Vector3(5, 0, 0), Vector3(1, 0, 0), 100);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider, far);
}

TEST_F(QueryTest, RaycastSkipsDisabledAndMovedColliders) {
  world->SetEnabled(near, false);
  EXPECT_EQ(world->Raycast(Vector3(0), Vector3(1, 0, 0), 100)->collider, far);
  world->SetEnabled(near, true);
  // The pose carries the scale too, so the wall's size is given again along with its new place. It
  // now spans z from 18 to 22, out of the way of a ray at z = 0 but in the path of one at z = 20.
  world->SetPose(near, At(Vector3(5, 0, 20), Quaternion(1, 0, 0, 0), Vector3(0.5f, 4, 4)));
  EXPECT_EQ(world->Raycast(Vector3(0), Vector3(1, 0, 0), 100)->collider, far);
  EXPECT_EQ(world->Raycast(Vector3(0, 0, 20), Vector3(1, 0, 0), 100)->collider, near);
}

TEST_F(QueryTest, UnusableRaysHitNothing) {
  // An infinite length is a valid request, unlike a zero or negative length, a zero direction or a
  // NaN origin.
  const float inf = std::numeric_limits<float>::infinity();
  EXPECT_FALSE(world->Raycast(Vector3(0), Vector3(0), 100).has_value());
  EXPECT_FALSE(world->Raycast(Vector3(0), Vector3(1, 0, 0), 0).has_value());
  EXPECT_FALSE(world->Raycast(Vector3(0), Vector3(1, 0, 0), -1).has_value());
  EXPECT_FALSE(world->Raycast(Vector3(NAN, 0, 0), Vector3(1, 0, 0), 100).has_value());
  EXPECT_TRUE(world->Raycast(Vector3(0), Vector3(1, 0, 0), inf).has_value());
}

TEST_F(QueryTest, RaycastAllListsEveryHitNearestFirst) {
  // The direction has length 2 on purpose: callers need not normalise it to get all three hits in
  // order.
  const auto hits = world->RaycastAll(Vector3(0), Vector3(2, 0, 0), 100, ALL_LAYERS, true);
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].collider, trigger);
  EXPECT_EQ(hits[1].collider, near);
  EXPECT_EQ(hits[2].collider, far);
  EXPECT_LT(hits[0].distance, hits[1].distance);
  EXPECT_LT(hits[1].distance, hits[2].distance);
  // The trigger shares layer 0 with the far wall but is left out because triggers were not asked
  // for, which leaves one hit.
  EXPECT_EQ(world->RaycastAll(Vector3(0), Vector3(1, 0, 0), 100, LayerMaskOf(0)).size(), 1u);
}

TEST_F(QueryTest, RayHitsRotatedAndRoundShapes) {
  const ColliderId ball = AddSphere(*world, Vector3(0, 10, 0), 1.0f, 4);
  ColliderDesc capsule;
  capsule.shape = ColliderShape::Capsule;
  capsule.layer = 4;
  const ColliderId pill = world->CreateCollider(capsule, At(Vector3(0, 20, 0), Euler(0, 0, 90)));  // lying along x
  const ColliderId tilted = AddBox(*world, Vector3(0, 30, 0), Vector3(2), 4, Euler(0, 0, 45));

  const auto onBall = world->Raycast(Vector3(-5, 10, 0), Vector3(1, 0, 0), 20, LayerMaskOf(4));
  ASSERT_TRUE(onBall.has_value());
  EXPECT_EQ(onBall->collider, ball);
  // The ball has radius 1 and the ray passes through its centre, so it enters at x = -1. The lying
  // capsule below gives the same number, since half its total length is also 1.
  EXPECT_NEAR(onBall->point.x, -1.0f, 2e-3f);

  const auto onPill = world->Raycast(Vector3(-5, 20, 0), Vector3(1, 0, 0), 20, LayerMaskOf(4));
  ASSERT_TRUE(onPill.has_value());
  EXPECT_EQ(onPill->collider, pill);
  EXPECT_NEAR(onPill->point.x, -1.0f, 2e-3f);

  const auto onTilted = world->Raycast(Vector3(-5, 30.5f, 0), Vector3(1, 0, 0), 20, LayerMaskOf(4));
  ASSERT_TRUE(onTilted.has_value());
  EXPECT_EQ(onTilted->collider, tilted);
  // Turned 45 degrees, the box of side 2 shows a diamond whose corners are sqrt(2) from the
  // centre. The ray runs 0.5 above the centre, where the left edge is at -(sqrt(2) - 0.5), about
  // -0.914. That edge faces up and to the left, hence the two equal normal parts.
  EXPECT_NEAR(onTilted->point.x, 0.5f - std::sqrt(2.0f), 2e-3f);
  EXPECT_NEAR(onTilted->normal.x, -std::sqrt(0.5f), 1e-3f);
  EXPECT_NEAR(onTilted->normal.y, std::sqrt(0.5f), 1e-3f);
}

TEST_F(QueryTest, SphereCastMeetsWhatTheRayWouldMiss) {
  // The wall's top is at y = 2, so a ray at 2.3 passes 0.3 above it. A sphere of radius 0.5
  // touches the top front edge when its centre is sqrt(0.25 - 0.09) = 0.4 before it, at x = 4.35,
  // which lies between the two limits below.
  EXPECT_FALSE(world->Raycast(Vector3(0, 2.3f, 0), Vector3(1, 0, 0), 100, LayerMaskOf(OBSTACLE_LAYER)));
  const auto hit = world->SphereCast(Vector3(0, 2.3f, 0), 0.5f, Vector3(1, 0, 0), 100, LayerMaskOf(OBSTACLE_LAYER));
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider, near);
  EXPECT_GT(hit->distance, 4.0f);
  EXPECT_LT(hit->distance, 4.75f);
}

TEST_F(QueryTest, OverlapSphereFindsTouchingCollidersOfTheMask) {
  // The ball sits beyond the wall's edge: the nearest point of the wall is about 1.41 from its
  // centre, so the two do not touch and the first overlap finds the wall alone.
  const ColliderId ball = AddSphere(*world, Vector3(5, 3, 3), 0.5f, 2);
  EXPECT_EQ(world->OverlapSphere(Vector3(5, 0, 0), 0.1f), std::vector<ColliderId>{near});
  // From x = 4 the wall's face is 0.75 away, so radius 0.8 reaches it and 0.7 does not.
  EXPECT_EQ(world->OverlapSphere(Vector3(4, 0, 0), 0.8f), std::vector<ColliderId>{near});
  EXPECT_TRUE(world->OverlapSphere(Vector3(4, 0, 0), 0.7f).empty());
  // The near wall is listed first although the trigger is closer to the sphere's centre, so the
  // expected order is that of creation and not of distance.
  EXPECT_EQ(world->OverlapSphere(Vector3(3, 0, 0), 2.0f, ALL_LAYERS, true),
            (std::vector<ColliderId>{near, trigger}));
  EXPECT_EQ(world->OverlapSphere(Vector3(3, 0, 0), 2.0f, ALL_LAYERS, false), std::vector<ColliderId>{near});
  EXPECT_TRUE(world->OverlapSphere(Vector3(3, 0, 0), 2.0f, LayerMaskOf(5), true).empty());
  // The centres are 1 apart and the ball's radius is 0.5, so a gap of 0.5 is left for the query's
  // radius of 0.6 to bridge.
  EXPECT_EQ(world->OverlapSphere(Vector3(5, 3, 2), 0.6f, LayerMaskOf(2)), std::vector<ColliderId>{ball});
}

// The nearest hit of a ray is what the full list of hits starts with, and a fan of rays reports
// what each of its rays reports alone, in a crowd of boxes, characters and fast bodies bouncing
// between them (their broadphase boxes trail their shapes between steps), whatever the rays'
// length and mask. A ray told it wants the boxes gives the same hit when that is a box, and
// otherwise nothing or the same hit.
TEST(RaycastNearest, MatchesTheFirstOfAllHitsInACrowd) {
  std::unique_ptr<IPhysicsWorld> world = CreateBulletPhysicsWorld();
  // The fixed seed lets a failure named by step and ray be repeated with the same build. Adding or
  // removing a draw shifts every later one.
  std::mt19937 random(7);
  auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
  AddFloor(*world, 80.0f);
  // All 60 boxes share this one tag, so the predicate means "any box" and not one particular
  // collider.
  int boxTag = 0;
  const auto wantsBoxes = [&](void* userData) { return userData == &boxTag; };
  for (int i = 0; i < 60; ++i)
    AddBox(*world, Vector3(uniform(-30, 30), uniform(0, 3), uniform(-30, 30)), Vector3(uniform(0.5f, 4)),
           OBSTACLE_LAYER, Euler(0, uniform(0, 90), 0), false, &boxTag);
  for (int i = 0; i < 120; ++i)
    world->CreateCharacter(Capsule(), At(Vector3(uniform(-30, 30), 1, uniform(-30, 30))));
  std::vector<ColliderId> balls;
  for (int i = 0; i < 60; ++i) {
    balls.push_back(AddSphere(*world, Vector3(uniform(-30, 30), uniform(1, 6), uniform(-30, 30)),
                              uniform(0.2f, 0.8f), 2));
    ASSERT_TRUE(world->AddRigidBody(balls.back(), RigidBodyDesc{}));
    world->SetVelocity(balls.back(), Vector3(uniform(-40, 40), uniform(-20, 20), uniform(-40, 40)));
  }
  // Rays and fans pick these in turn by index modulo 4, so each step tries each mask on 25 rays
  // and 5 fans.
  const uint32_t masks[] = {ALL_LAYERS, LayerMaskOf(0), LayerMaskOf(2), LayerMaskOf(OBSTACLE_LAYER) | LayerMaskOf(2)};
  int hits = 0, boxHits = 0;
  for (int step = 0; step < 30; ++step) {
    world->Step(DT);
    for (int ray = 0; ray < 100; ++ray) {
      const Vector3 origin(uniform(-35, 35), uniform(0.2f, 5), uniform(-35, 35));
      const Vector3 direction(uniform(-1, 1), uniform(-0.4f, 0.1f), uniform(-1, 1));
      const float length = uniform(0.5f, 60);
      const uint32_t mask = masks[ray % 4];
      const auto nearest = world->Raycast(origin, direction, length, mask);
      const auto all = world->RaycastAll(origin, direction, length, mask);
      ASSERT_EQ(nearest.has_value(), !all.empty()) << "step " << step << " ray " << ray;
      ASSERT_EQ(world->RaycastAny(origin, direction, length, mask), nearest.has_value())
          << "step " << step << " ray " << ray;
      const auto toBox = world->Raycast(origin, direction, length, mask, false, wantsBoxes);
      // On bools, <= reads as "implies": a ray told what it wants may drop a hit but never gain
      // one. As an ASSERT it also guards the comparison below, which reads nearest whenever toBox
      // is set.
      ASSERT_TRUE(toBox.has_value() <= nearest.has_value()) << "step " << step << " ray " << ray;
      if (nearest && nearest->userData == &boxTag) {
        ++boxHits;
        ASSERT_TRUE(toBox.has_value()) << "step " << step << " ray " << ray;
      }
      if (toBox) {
        EXPECT_EQ(toBox->collider, nearest->collider) << "step " << step << " ray " << ray;
        EXPECT_EQ(toBox->distance, nearest->distance) << "step " << step << " ray " << ray;
      }
      if (!nearest) continue;
      ++hits;
      EXPECT_EQ(nearest->collider, all.front().collider) << "step " << step << " ray " << ray;
      // Distances are compared exactly, without a tolerance: a faster path for the nearest hit has
      // to arrive at the same float as the full list, not merely at a close one.
      EXPECT_EQ(nearest->distance, all.front().distance) << "step " << step << " ray " << ray;
    }
    // A fan from one origin reports what each of its rays reports alone (the last ray repeats
    // one, and an unusable direction stays empty).
    for (int fan = 0; fan < 20; ++fan) {
      const Vector3 origin(uniform(-35, 35), uniform(0.2f, 5), uniform(-35, 35));
      std::vector<Vector3> directions;
      for (int i = 0; i < 6; ++i) directions.emplace_back(uniform(-1, 1), uniform(-0.4f, 0.1f), uniform(-1, 1));
      // A fan thus has eight entries: six random ones, a copy of index 2 at index 6, and a zero
      // direction at index 7. Passing the vector's own element to push_back is allowed by the
      // standard even if the storage grows.
      directions.push_back(directions[2]);
      directions.emplace_back(0, 0, 0);
      const float length = uniform(0.5f, 30);
      const uint32_t mask = masks[fan % 4];
      const auto fanned = world->RaycastFan(origin, directions, length, mask);
      ASSERT_EQ(fanned.size(), directions.size());
      for (size_t i = 0; i < directions.size(); ++i) {
        const auto alone = world->Raycast(origin, directions[i], length, mask);
        ASSERT_EQ(fanned[i].has_value(), alone.has_value()) << "step " << step << " fan " << fan << " ray " << i;
        if (!alone) continue;
        EXPECT_EQ(fanned[i]->collider, alone->collider) << "step " << step << " fan " << fan << " ray " << i;
        EXPECT_EQ(fanned[i]->distance, alone->distance) << "step " << step << " fan " << fan << " ray " << i;
        EXPECT_EQ(fanned[i]->point, alone->point) << "step " << step << " fan " << fan << " ray " << i;
      }
    }
  }
  // In all 3000 rays are cast, 30 steps of 100. These floors keep the test from passing on empty
  // results, where the queries would agree trivially.
  EXPECT_GT(hits, 1000);  // the crowd is dense enough that most rays meet something
  EXPECT_GT(boxHits, 20);
}

// Rays that pass just inside, on or just outside spheres and capsules (upright, lying, tilted),
// from outside or from within them, and rays that end just short of the surface: the nearest hit
// is what the full list of hits starts with, where the round shape's cast stops within its
// tolerance of the surface.
TEST(RaycastNearest, GrazingRoundShapesAsTheFullListOfHits) {
  std::unique_ptr<IPhysicsWorld> world = CreateBulletPhysicsWorld();
  struct Round {
    ColliderShape shape;
    Vector3 center;
    Quaternion rotation;
    float radius, height;
  };
  // The shapes stand about 40 or more apart while no ray is longer than 12, so a ray can meet only
  // the shape it was aimed at. That is why the collider check below can name a single id, although
  // earlier shapes stay in the world.
  const Round rounds[] = {
      {ColliderShape::Sphere, Vector3(0, 0, 0), Quaternion(1, 0, 0, 0), 0.5f, 0},
      {ColliderShape::Sphere, Vector3(40, 3, -7), Quaternion(1, 0, 0, 0), 0.05f, 0},
      {ColliderShape::Capsule, Vector3(80, 1, 0), Quaternion(1, 0, 0, 0), 0.4f, 1.8f},
      {ColliderShape::Capsule, Vector3(120, 1, 5), Euler(0, 0, 90), 0.3f, 2.5f},
      {ColliderShape::Capsule, Vector3(-40, 2, 8), Euler(30, 20, 40), 0.5f, 1.2f},
  };
  std::mt19937 random(11);
  auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
  // Draws points in a cube and keeps those inside the unit ball, so that directions do not crowd
  // towards the cube's corners. Very short vectors are dropped as well, since normalising them
  // would be inaccurate.
  auto unit = [&] {
    Vector3 v;
    do v = Vector3(uniform(-1, 1), uniform(-1, 1), uniform(-1, 1));
    while (glm::length(v) < 0.1f || glm::length(v) > 1);
    return glm::normalize(v);
  };
  // Offsets from the surface along its normal (negative: inside).
  const float offsets[] = {-0.3f, -0.02f, -0.005f, 0, 0.002f, 0.005f, 0.009f, 0.011f, 0.02f, 0.049f, 0.06f};
  int hits = 0, misses = 0;
  for (const Round& r : rounds) {
    ColliderDesc desc;
    desc.shape = r.shape;
    desc.radius = r.radius;
    desc.height = r.height;
    const ColliderId id = world->CreateCollider(desc, At(r.center, r.rotation));
    const Vector3 axis = r.rotation * Vector3(0, 1, 0);
    // A capsule's height includes its round ends, so the core segment is shorter: height 1.8 and
    // radius 0.4 give a half length of 0.9 - 0.4 = 0.5. A sphere's core is just its centre.
    const float half = r.shape == ColliderShape::Capsule ? r.height * 0.5f - r.radius : 0;
    for (int k = 0; k < 400; ++k) {
      // A point near the surface: off the core segment along a direction normal to it there.
      const float along = uniform(-half - r.radius * 0.5f, half + r.radius * 0.5f);
      const Vector3 core = r.center + axis * std::clamp(along, -half, half);
      Vector3 normal = unit();
      // Beside the core the normal loses its part along the axis, so it points straight out of the
      // capsule's side. Past an end it is mirrored if it points back towards the middle, so that
      // the target lies off the cap and not off the side.
      if (std::fabs(along) <= half) normal = glm::normalize(normal - axis * glm::dot(normal, axis));
      else if (glm::dot(normal, axis) * along < 0) normal -= 2 * glm::dot(normal, axis) * axis;
      // There are 11 offsets, and the special cases below come at every 7th and every 5th ray.
      // These numbers share no factor, so all their combinations occur within 385 rays, which 400
      // covers. Changing a count can lose some of them.
      const float offset = offsets[k % std::size(offsets)];
      const Vector3 target = core + normal * (r.radius + offset);
      Vector3 direction = unit();
      direction = glm::normalize(direction - normal * glm::dot(direction, normal));  // along the surface
      direction = glm::normalize(direction - normal * uniform(0, 0.05f));             // or slightly into it
      Vector3 origin = target - direction * uniform(0.5f, 6);
      // The direction stays as it was, so this ray no longer heads for the target: it starts
      // between the core and the target and runs roughly parallel to the surface there.
      if (k % 7 == 0) origin = core + (target - core) * uniform(0, 0.9f);  // from within
      float length = uniform(0.2f, 12);
      // For an origin set back along the direction, the ray ends within 0.03 before or after the
      // target, which tests hits right at the end of its length.
      if (k % 5 == 0) length = glm::length(target - origin) + uniform(-0.03f, 0.03f);  // ends at the surface
      const auto nearest = world->Raycast(origin, direction, length);
      const auto all = world->RaycastAll(origin, direction, length);
      ASSERT_EQ(nearest.has_value(), !all.empty()) << "shape " << (&r - rounds) << " ray " << k;
      if (!nearest) {
        ++misses;
        continue;
      }
      ++hits;
      EXPECT_EQ(nearest->collider, id) << "shape " << (&r - rounds) << " ray " << k;
      EXPECT_EQ(nearest->distance, all.front().distance) << "shape " << (&r - rounds) << " ray " << k;
      EXPECT_EQ(nearest->normal, all.front().normal) << "shape " << (&r - rounds) << " ray " << k;
    }
  }
  // Both outcomes occur in numbers: the rays do graze.
  EXPECT_GT(hits, 300);
  // Out of 2000 rays, 5 shapes with 400 each, both outcomes need a fair share; if every ray hit or
  // every ray missed, the edge between them would not be tested.
  EXPECT_GT(misses, 300);
}

struct BoundsCase {
  const char* name;
  ColliderDesc desc;
  PhysicsPose pose;
  // Holds the centre and half sizes of the world-aligned box, so a box scaled to (4, 2, 0.5)
  // expects extents (2, 1, 0.25).
  Bounds expected;
};

// The defaults give a unit box, a sphere of radius 0.5 and a capsule 2 high in total, so most
// cases need to state only the pose.
ColliderDesc Shape(ColliderShape shape, Vector3 center = Vector3(0), Vector3 size = Vector3(1),
                   float radius = 0.5f, float height = 2.0f) {
  ColliderDesc desc;
  desc.shape = shape;
  desc.center = center;
  desc.size = size;
  desc.radius = radius;
  desc.height = height;
  return desc;
}

TEST(ColliderBounds, FollowShapeCentreScaleAndRotation) {
  const float r2 = std::sqrt(2.0f);
  // Scale applies to the shape's own centre as well as its size: centre y 1 and size 2 under a y
  // scale of 2 give centre y 2 and half height 2. A sphere takes 0.5 times the largest scale, 3,
  // which is 1.5. A capsule of radius 1 and height 0.5 has no straight part left and is bounded
  // like a sphere of radius 1.
  const BoundsCase cases[] = {
      {"scaled box", Shape(ColliderShape::Box), At(Vector3(1, 2, 3), Quaternion(1, 0, 0, 0), Vector3(4, 2, 0.5f)),
       {Vector3(1, 2, 3), Vector3(2, 1, 0.25f)}},
      {"box with centre and size", Shape(ColliderShape::Box, Vector3(0, 1, 0), Vector3(2, 2, 2)),
       At(Vector3(0), Quaternion(1, 0, 0, 0), Vector3(1, 2, 1)), {Vector3(0, 2, 0), Vector3(1, 2, 1)}},
      {"box turned 45 degrees", Shape(ColliderShape::Box), At(Vector3(0), Euler(0, 45, 0), Vector3(2, 1, 2)),
       {Vector3(0), Vector3(r2, 0.5f, r2)}},
      {"sphere takes the largest scale", Shape(ColliderShape::Sphere), At(Vector3(0), Quaternion(1, 0, 0, 0), Vector3(1, 3, 2)),
       {Vector3(0), Vector3(1.5f)}},
      {"upright capsule", Shape(ColliderShape::Capsule), At(Vector3(0, 1, 0)), {Vector3(0, 1, 0), Vector3(0.5f, 1, 0.5f)}},
      {"lying capsule", Shape(ColliderShape::Capsule), At(Vector3(0), Euler(90, 0, 0)), {Vector3(0), Vector3(0.5f, 0.5f, 1)}},
      {"capsule shorter than its width", Shape(ColliderShape::Capsule, Vector3(0), Vector3(1), 1.0f, 0.5f), At(Vector3(0)),
       {Vector3(0), Vector3(1)}},
  };
  auto world = CreateBulletPhysicsWorld();
  for (const BoundsCase& c : cases) {
    SCOPED_TRACE(c.name);
    const ColliderId id = world->CreateCollider(c.desc, c.pose);
    ASSERT_TRUE(id.IsValid());
    const Bounds b = world->GetBounds(id);
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(b.center[i], c.expected.center[i], 1e-4f);
      EXPECT_NEAR(b.extents[i], c.expected.extents[i], 1e-4f);
    }
  }
}

TEST(ColliderLifetime, InvalidDescriptionsAndStaleIdsAreRefused) {
  auto world = CreateBulletPhysicsWorld();
  ColliderDesc bad;
  // Masks are 32 bits wide with one bit per layer, so 31 is the last usable layer.
  bad.layer = 32;
  EXPECT_FALSE(world->CreateCollider(bad, At(Vector3(0))).IsValid());
  // The layer is made valid again so that the negative size is the only reason left for refusing
  // the description.
  bad.layer = 0;
  bad.size = Vector3(-1, 1, 1);
  EXPECT_FALSE(world->CreateCollider(bad, At(Vector3(0))).IsValid());
  EXPECT_FALSE(world->CreateCollider(ColliderDesc{}, At(Vector3(NAN))).IsValid());

  const ColliderId first = AddBox(*world, Vector3(0), Vector3(1));
  world->DestroyCollider(first);
  EXPECT_FALSE(world->Contains(first));
  const ColliderId second = AddBox(*world, Vector3(0), Vector3(1));
  // An id is not handed out again for an equal collider made right after the first was destroyed.
  // Without this, the holder of the old id would disable the new collider in the next call.
  EXPECT_NE(first, second);
  world->SetEnabled(first, false);  // stale: ignored
  EXPECT_TRUE(world->IsEnabled(second));
  EXPECT_EQ(world->OverlapSphere(Vector3(0), 0.1f), std::vector<ColliderId>{second});
}

}  // namespace
