/*
 * Checks the shared helpers: singleton lookup, cone ray directions, random picks and ranges, and
 * enumeration names. The tests use the WorldTest fixture under a local alias, so each one starts
 * from a reset world, and the effect of destroying an object is checked after a stepped frame.
 */
#include <cmath>
#include <vector>

#include <glm/geometric.hpp>

#include "match/vocabulary/Vocabulary.h"
#include "runtime/common/Extensions.h"
#include "runtime/common/Singleton.h"
#include "test_world.h"

namespace {
struct Only : Singleton<Only> {};
using Utilities = WorldTest;

// Ins() must follow the newest component, and destroying the older one must not clear a slot it no
// longer holds.
TEST_F(Utilities, LaterSingletonWinsAndEarlierDestroyLeavesIt) {
  auto* a = GetWorld().CreateObject("a")->AddComponent<Only>();
  auto* b = GetWorld().CreateObject("b")->AddComponent<Only>();
  EXPECT_EQ(Only::Ins(), b);
  GetWorld().Destroy(a->gameObject);
  Frames(1);
  EXPECT_EQ(Only::Ins(), b);
  GetWorld().Destroy(b->gameObject);
  Frames(1);
  EXPECT_EQ(Only::Ins(), nullptr);
}

// Cones asked for in turn, the same one again and an eye turned in between: each fan follows its
// own cone and the eye's heading.
TEST_F(Utilities, ConeDirections) {
  GameObject* go = GetWorld().CreateObject("eye");
  const struct {
    float catchAngle;
    int numOfRay;
    float heading;
    // Both edges come first, then the rays, spaced by twice the angle over the count. For 40 and 4
    // the step is 20: -40 and 40, then -20, 0, 20, 40, so the size is the count plus two.
    std::vector<float> expected;
  } cases[] = {
      {40, 4, 0, {-40, 40, -20, 0, 20, 40}},
      {30, 2, 0, {-30, 30, 0, 30}},
      {40, 4, 0, {-40, 40, -20, 0, 20, 40}},
      {40, 4, 90, {50, 130, 70, 90, 110, 130}},
      {40, 1, 90, {50, 130, 130}},
      {-40, 4, 90, {130, 50, 110, 90, 70, 50}},
  };
  for (const auto& c : cases) {
    go->transform->SetEulerAngles({0, c.heading, 0});
    auto dirs = TransformExtension::GetConeDirectionVectors(*go->transform, c.catchAngle, c.numOfRay);
    ASSERT_EQ(dirs.size(), c.expected.size()) << c.catchAngle << " " << c.numOfRay;
    for (size_t i = 0; i < dirs.size(); ++i) {
      // atan2 of x over z measures from +z towards +x, which matches a heading about y.
      float angle = glm::degrees(std::atan2(dirs[i].x, dirs[i].z));
      EXPECT_NEAR(angle, c.expected[i], 1e-3) << c.catchAngle << " " << c.numOfRay << " heading " << c.heading << " ray " << i;
    }
  }
}

TEST_F(Utilities, RandomElementHonoursTheCondition) {
  std::vector<int> list = {1, 2, 3, 4};
  EXPECT_FALSE(ListExtension::RandomElement<int>(list, [](const int& v) { return v > 9; }).has_value());
  EXPECT_FALSE(ListExtension::RandomElement<int>({}).has_value());
  for (int i = 0; i < 50; ++i) EXPECT_EQ(*ListExtension::RandomElement<int>(list, [](const int& v) { return v == 3; }), 3);
}

// Integer ranges leave out the upper bound, float ranges may reach it, and equal integer bounds
// return that bound.
TEST_F(Utilities, RandomRangesAndSeeding) {
  Random::InitState(7);
  int first = Random::Range(0, 1000);
  Random::InitState(7);
  EXPECT_EQ(Random::Range(0, 1000), first);
  for (int i = 0; i < 1000; ++i) {
    int v = Random::Range(2, 5);
    EXPECT_TRUE(v >= 2 && v < 5);
    float f = Random::Range(-1.0f, 1.0f);
    EXPECT_TRUE(f >= -1 && f <= 1);
    EXPECT_LE(glm::length(Random::InsideUnitSphere()), 1.0f);
  }
  EXPECT_EQ(Random::Range(3, 3), 3);
}

TEST_F(Utilities, EnumerationNames) {
  EXPECT_EQ(ToString(static_cast<BoosterTypeVesmar>(2)), "Scan");
  EXPECT_EQ(ToString(static_cast<TeamNextBot>(1)), "Hider");
  EXPECT_EQ(ToString(static_cast<GameplayModeNextbot>(1)), "Sandbox");
}
}  // namespace
