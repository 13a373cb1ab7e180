// The overlap proof used by trigger tests: wherever it answers yes, the full contact test must
// report the two shapes touching; it must answer yes for shapes sunk deep into each other and no
// for shapes apart, whichever axis parts them.
#include <gtest/gtest.h>

#include <memory>
#include <random>

#include <btBulletCollisionCommon.h>

#include "engine/physics/core_overlap.h"

namespace {

// Ties a shape to the object that uses it. The object keeps a raw pointer to the shape, so shape
// is declared first and therefore destroyed last.
struct Body {
  std::unique_ptr<btCollisionShape> shape;
  btCollisionObject object;
  Body(std::unique_ptr<btCollisionShape> s, const btTransform& at) : shape(std::move(s)) {
    object.setCollisionShape(shape.get());
    object.setWorldTransform(at);
  }
};

// Bullet takes half extents: Box(10, 0.5f, 10) is 20 by 1 by 20.
std::unique_ptr<btCollisionShape> Box(float x, float y, float z) {
  return std::make_unique<btBoxShape>(btVector3(x, y, z));
}
// Height is the distance between the centres of the two caps, along y, so Capsule(0.4f, 1.0f)
// stands 1.8 tall.
std::unique_ptr<btCollisionShape> Capsule(float radius, float height) {
  return std::make_unique<btCapsuleShape>(radius, height);
}
std::unique_ptr<btCollisionShape> Sphere(float radius) { return std::make_unique<btSphereShape>(radius); }

btTransform Pose(float x, float y, float z, const btQuaternion& q = btQuaternion::getIdentity()) {
  return btTransform(q, btVector3(x, y, z));
}
// The axis may have any length except zero, which has no direction to normalize.
btQuaternion Turn(float ax, float ay, float az, float degrees) {
  return btQuaternion(btVector3(ax, ay, az).normalized(), degrees * SIMD_PI / 180);
}

class CoreOverlapTest : public ::testing::Test {
 protected:
  // Members are built in declaration order, and each one takes pointers to those before it, so the
  // declarations below must keep their order.
  CoreOverlapTest() : dispatcher(&configuration), world(&dispatcher, &broadphase, &configuration) {}

  struct Touch : btCollisionWorld::ContactResultCallback {
    bool touching = false;
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
      // Bullet also reports points where the shapes are close but still apart, with a positive
      // distance; those must not count as touching.
      if (point.getDistance() <= 0) touching = true;
      return 0;
    }
  };
  // The pair is tested directly, so the bodies never need to be added to the world.
  bool ContactTestTouches(Body& a, Body& b) {
    Touch touch;
    world.contactPairTest(&a.object, &b.object, touch);
    return touch.touching;
  }
  static bool Proven(const Body& a, const Body& b) {
    return engine::CoresSurelyOverlap(*a.shape, a.object.getWorldTransform(), *b.shape, b.object.getWorldTransform());
  }

  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher;
  btDbvtBroadphase broadphase;
  btCollisionWorld world;
};

TEST_F(CoreOverlapTest, AnswersYesOnlyForShapesSunkIntoEachOther) {
  struct Case {
    const char* name;
    // A plain function pointer, which lambdas without captures convert to. Each Body owns its
    // shape, so the table holds makers rather than shapes.
    std::unique_ptr<btCollisionShape> (*a)();
    btTransform atA;
    std::unique_ptr<btCollisionShape> (*b)();
    btTransform atB;
    // False means no proof, not that the shapes are apart.
    bool proven;
  };
  // At y = 0.6 its underside is at 0.35, sunk 0.15 below the floor's top at 0.5; at 0.76 it is at
  // 0.51, just clear.
  const auto pickup = [] { return Box(0.25f, 0.25f, 0.25f); };
  const auto floor = [] { return Box(10, 0.5f, 10); };
  // Turned by 45 degrees it reaches 0.7071 up or down, so two crossed edges meet at a distance of
  // 1.4142; placed at 1.4642 they are 0.05 apart.
  const auto cube = [] { return Box(0.5f, 0.5f, 0.5f); };
  const auto zone = [] { return Box(2, 1, 2); };
  // With the zone's side at x = 2, a walker at 2.3 still reaches in to 1.9, yet no proof is
  // expected. The same holds at 1.99, where its centre is barely inside.
  const auto walker = [] { return Capsule(0.4f, 1.0f); };
  // Pairs of two round shapes expect no proof even when they coincide, as the last two rows show.
  const auto ball = [] { return Sphere(0.3f); };
  const Case cases[] = {
      {"turned pickup sunk into the floor", pickup, Pose(1, 0.6f, -2, Turn(0, 1, 0, 30)), floor, Pose(0, 0, 0), true},
      {"tilted cube deep in a cube", cube, Pose(0.3f, 0.2f, 0.1f, Turn(1, 2, 3, 37)), cube, Pose(0, 0, 0), true},
      {"crossed bars, no corner of either in the other", [] { return Box(2, 0.2f, 0.2f); }, Pose(0, 0, 0),
       [] { return Box(0.2f, 0.2f, 2); }, Pose(0.1f, 0.1f, 0, Turn(0, 1, 0, 10)), true},
      {"walker inside a zone", zone, Pose(0, 1, 0), walker, Pose(0.5f, 1.2f, -0.5f), true},
      {"zone around a walker, either order", walker, Pose(-1.2f, 0.5f, 1), zone, Pose(0, 1, 0), true},
      {"ball inside a turned zone", zone, Pose(5, 1, 5, Turn(0, 1, 0, 45)), ball, Pose(5.5f, 1.4f, 5.5f), true},
      // Apart, or only touching within the rounded margins: not shown.
      {"pickup resting just above the floor", pickup, Pose(0, 0.76f, 0), floor, Pose(0, 0, 0), false},
      {"cubes apart side by side", cube, Pose(1.2f, 0, 0), cube, Pose(0, 0, 0), false},
      // Crossed edges parted only along the cross product of the two edges: every face axis
      // overlaps.
      {"crossed edges just apart", cube, Pose(0, 0, 0, Turn(1, 0, 0, 45)), cube,
       Pose(0, 1.4642f, 0, Turn(0, 0, 1, 45)), false},
      {"walker beside a zone", zone, Pose(0, 1, 0), walker, Pose(2.3f, 1, 0), false},
      {"walker's centre past the zone's edge", zone, Pose(0, 1, 0), walker, Pose(1.99f, 1, 0), false},
      {"two walkers", walker, Pose(0, 0, 0), walker, Pose(0.1f, 0, 0), false},
      {"ball in ball", ball, Pose(0, 0, 0), ball, Pose(0, 0, 0), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Body a(c.a(), c.atA), b(c.b(), c.atB);
    EXPECT_EQ(Proven(a, b), c.proven);
    // A no promises nothing, so the contact test has a say only on a yes.
    if (c.proven) {
      EXPECT_TRUE(ContactTestTouches(a, b));
    }
  }
}

TEST_F(CoreOverlapTest, NeverAnswersYesWhereTheContactTestFindsNoTouch) {
  // The fixed seed repeats the same poses on every run of a build, so a failing index can be
  // reproduced. Another standard library may draw different ones.
  std::mt19937 random(7);
  std::uniform_real_distribution<float> unit(-1, 1), size(0.05f, 2), angle(-180, 180);
  int proven = 0;
  for (int i = 0; i < 4000; ++i) {
    SCOPED_TRACE(i);
    // The fixed 0.3 keeps the random axis from ever being zero.
    const btTransform atA = Pose(unit(random), unit(random), unit(random), Turn(unit(random), unit(random), 0.3f, angle(random)));
    // Half the boxes upright, as map pieces and pickups are; the rest turned every way.
    const btQuaternion turnB = i % 2 ? Turn(0, 1, 0, angle(random)) : Turn(unit(random), 1, unit(random), angle(random));
    // Centres can lie up to 3 apart on each axis, against half extents of 0.05 to 2, which gives
    // both deep overlaps and clear misses.
    const btTransform atB = Pose(2 * unit(random), 2 * unit(random), 2 * unit(random), turnB);
    Body a(Box(size(random), size(random), size(random)), atA);
    // Every third pair sets a box against a capsule, the others box against box.
    Body b(i % 3 == 0 ? Capsule(size(random) / 2, size(random)) : Box(size(random), size(random), size(random)), atB);
    if (!Proven(a, b)) continue;
    ++proven;
    ASSERT_TRUE(ContactTestTouches(a, b));
  }
  // Without this, a proof that always answered no would skip every pair and pass.
  EXPECT_GT(proven, 100);  // the poses cover deep overlaps, not only misses
}

}  // namespace
