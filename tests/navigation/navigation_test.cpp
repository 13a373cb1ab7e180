// The navigation service on a small map: a 40x40 floor split by a wall along z = 0 that leaves a
// gap for x > 12, a ramp up to a platform (top y = 2) north of the wall, and an island block
// (top y = 3, no way up) south of it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/navigation.h"

namespace {

// Must agree with the wall box in TestMap, centred on x = -4 with a half length of 16, because
// CrossesWall takes any crossing of z = 0 beyond this x for the gap.
constexpr float WALL_END_X = 12.0f;
constexpr float DT = 1.0f / 60.0f;
// These four points lie on the upper faces of TestMap's boxes, so their heights follow from it:
// the platform is 1 + 1 = 2 high, the island 1.5 + 1.5 = 3.
const Vector3 SOUTH{0, 0, -8};
const Vector3 NORTH{0, 0, 8};
const Vector3 PLATFORM_TOP{-14, 2, 12};
const Vector3 ISLAND_TOP{12, 3, -12};

std::vector<NavBox> TestMap() {
  // A rise of 2 over a run of 6, about 18.4 degrees. It is applied as a negative turn about z, so
  // the ramp climbs toward -x, where the platform stands.
  const float rampAngle = std::atan2(2.0f, 6.0f);
  const Quaternion rampRotation = glm::angleAxis(-rampAngle, Vector3(0, 0, 1));
  const Vector3 rampTopCenter(-7, 1, 12);  // the slope runs from (-4, 0) up to (-10, 2)
  // Each box is a centre, a rotation and half extents. The ramp's known point is the middle of its
  // upper face, so its centre is moved half the thickness (0.1) down along the tilted normal. Its
  // length is hypot(6, 2) = sqrt(40), about 6.32, halved for the extent.
  return {
      {{0, -0.25f, 0}, {}, {20, 0.25f, 20}},   // floor, top at y = 0
      {{-4, 1.5f, 0}, {}, {16, 1.5f, 0.2f}},   // wall over x in [-20, 12]
      {{-14, 1, 12}, {}, {4, 1, 4}},           // platform
      {rampTopCenter - rampRotation * Vector3(0, 0.1f, 0), rampRotation, {std::sqrt(40.0f) / 2, 0.1f, 2}},
      {{12, 1.5f, -12}, {}, {3, 1.5f, 3}},     // island
  };
}

// Made once and shared by all the tests. It is handed out as const, so a test that wants to damage
// the input has to work on a copy.
const NavBuildInput& TestInput() {
  static const NavBuildInput input = NavInputFromBoxes(TestMap());
  return input;
}

// Whether the step a -> b passes the line z = 0 where the wall stands.
bool CrossesWall(const Vector3& a, const Vector3& b) {
  // Points on the same side cannot cross; z = 0 itself counts as north. Past this check the two z
  // values differ, so the division below cannot be by zero.
  if ((a.z < 0) == (b.z < 0)) return false;
  // The share of the step at which z is 0. From (0, 0, -2) to (4, 0, 6) it is -2 / -8 = 0.25, so
  // the line is met at x = 1, short of 12: through the wall.
  const float t = a.z / (a.z - b.z);
  return a.x + (b.x - a.x) * t < WALL_END_X;
}

// Tests each pair of neighbouring points. A list with fewer than two points crosses nothing, so
// callers also need to check that there is a path at all.
bool PathCrossesWall(const std::vector<Vector3>& points) {
  for (size_t i = 1; i < points.size(); ++i) {
    if (CrossesWall(points[i - 1], points[i])) return true;
  }
  return false;
}

// Collects error lines while alive.
class ErrorLines {
 public:
  // The sink keeps `this`, so the object must stay where it was made. There is one sink: a second
  // collector would take the lines away from the first.
  ErrorLines() {
    Log::SetSink([this](LogLevel level, const std::string& line) {
      if (level == LogLevel::Error) lines.push_back(line);
    });
  }
  // Clears the sink and does not bring back an earlier one, so collectors cannot be nested.
  ~ErrorLines() { Log::SetSink(nullptr); }
  std::vector<std::string> lines;
};

// Gives every test its own navigation service with the test map already baked. Tests that need an
// unbaked service, or several to compare, make their own.
class NavigationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const NavBuildResult result = nav->Build(TestInput());
    ASSERT_TRUE(result.success) << result.error;
  }

  // At 12 m/s² the walker reaches its 6 m/s after half a second and 1.5 m. The id is checked with
  // EXPECT because ASSERT cannot be used in a function that returns a value.
  NavAgentId AddWalker(const Vector3& at, float stoppingDistance = 0) {
    NavAgentParams params;
    params.speed = 6;
    params.acceleration = 12;
    params.angularSpeed = 360;
    params.stoppingDistance = stoppingDistance;
    const NavAgentId id = nav->AddAgent(at, params);
    EXPECT_NE(id, INVALID_NAV_AGENT);
    return id;
  }

  // Updates until the agent has no path (at most `maxSteps`); returns every position passed.
  std::vector<Vector3> WalkUntilArrived(NavAgentId id, int maxSteps) {
    // The trail begins with the starting point, so that the first step is also tested against the
    // wall. Running out of steps is not reported here; the caller has to look at HasPath.
    std::vector<Vector3> trail{nav->GetPosition(id)};
    for (int i = 0; i < maxSteps && nav->HasPath(id); ++i) {
      nav->Update(DT);
      trail.push_back(nav->GetPosition(id));
    }
    return trail;
  }

  std::unique_ptr<INavigation> nav = CreateDetourNavigation();
};

// --- Baking ---

TEST_F(NavigationTest, BakeAnswersHashAndPolygons) {
  EXPECT_TRUE(nav->HasMesh());
  EXPECT_GT(nav->PolygonCount(), 0);
  // The mesh remembers the hash of the input it was baked from, so it can be compared with the
  // current geometry without baking again.
  EXPECT_EQ(nav->InputHash(), HashInput(TestInput()));
}

TEST(NavigationBuild, HashFollowsGeometryAndSettings) {
  NavBuildInput moved = TestInput();
  // One vertex moved by a centimetre has to change the hash, as does a setting with the geometry
  // untouched, while the same map built a second time must give the same hash.
  moved.vertices[3].x += 0.01f;
  NavBuildInput coarser = TestInput();
  coarser.settings.cellSize = 0.3f;
  EXPECT_EQ(HashInput(TestInput()), HashInput(NavInputFromBoxes(TestMap())));
  EXPECT_NE(HashInput(TestInput()), HashInput(moved));
  EXPECT_NE(HashInput(TestInput()), HashInput(coarser));
}

TEST_F(NavigationTest, BadInputFailsWithOneLineAndKeepsTheMesh) {
  struct Case {
    const char* name;
    NavBuildInput input;
  };
  NavBuildInput outOfRange = TestInput();
  // The vertex count is the first index past the end, the smallest value that is out of range.
  outOfRange.indices[5] = static_cast<int32_t>(outOfRange.vertices.size());
  NavBuildInput ragged = TestInput();
  // One index less leaves a count that no longer divides into triangles.
  ragged.indices.pop_back();
  NavBuildInput notFinite = TestInput();
  notFinite.vertices[0].y = NAN;
  NavBuildInput badCell = TestInput();
  badCell.settings.cellSize = 0;
  // The last case is well-formed geometry that leaves nothing to stand on: the wall's top is 0.3 m
  // wide, less than an agent whose radius is 0.5.
  const std::vector<Case> cases = {
      {"empty", NavBuildInput{}},
      {"index out of range", outOfRange},
      {"ragged indices", ragged},
      {"not finite", notFinite},
      {"zero cell size", badCell},
      {"nothing walkable", NavInputFromBoxes({{{0, 1.5f, 0}, {}, {10, 1.5f, 0.15f}}})},  // a thin wall
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Made anew in each pass, so the count of one error line belongs to this case alone.
    ErrorLines errors;
    const NavBuildResult result = nav->Build(c.input);
    EXPECT_FALSE(result.success);
    EXPECT_FALSE(result.error.empty());
    EXPECT_EQ(errors.lines.size(), 1u);
    // SetUp's mesh must survive each failed build, both in the paths it answers and in its hash.
    EXPECT_EQ(nav->CalculatePath(SOUTH, NORTH).status, NavPathStatus::Complete);
    EXPECT_EQ(nav->InputHash(), HashInput(TestInput()));
  }
}

TEST_F(NavigationTest, SerializedMeshAnswersTheSamePaths) {
  const std::vector<uint8_t> bytes = nav->Serialize();
  ASSERT_FALSE(bytes.empty());
  auto loaded = CreateDetourNavigation();
  ASSERT_TRUE(loaded->Deserialize(bytes));
  EXPECT_EQ(loaded->InputHash(), nav->InputHash());
  EXPECT_EQ(loaded->PolygonCount(), nav->PolygonCount());
  for (const auto& [from, to] : {std::pair{SOUTH, NORTH}, std::pair{SOUTH, PLATFORM_TOP}}) {
    const NavPath expected = nav->CalculatePath(from, to);
    const NavPath actual = loaded->CalculatePath(from, to);
    EXPECT_EQ(actual.status, expected.status);
    // Compared exactly and not within a tolerance: a loaded mesh has to hold the very same data,
    // as the byte-for-byte check at the end confirms.
    EXPECT_EQ(actual.corners, expected.corners);
  }
  EXPECT_EQ(loaded->Serialize(), bytes);
}

TEST_F(NavigationTest, DamagedBakeIsRefused) {
  const std::vector<uint8_t> good = nav->Serialize();
  std::vector<uint8_t> flipped = good;
  // Changes one byte halfway through and leaves the start and the length intact, so checking only
  // those would not find the damage.
  flipped[good.size() / 2] ^= 0x5a;
  std::vector<uint8_t> badMagic = good;
  badMagic[0] ^= 0xff;
  const std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
      {"empty", {}},
      {"truncated", std::vector<uint8_t>(good.begin(), good.end() - 7)},
      {"flipped byte", flipped},
      {"bad magic", badMagic},
  };
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    ErrorLines errors;
    // A new service each time: it has no mesh to fall back on, so HasMesh would show one that was
    // half loaded.
    auto fresh = CreateDetourNavigation();
    EXPECT_FALSE(fresh->Deserialize(bytes));
    EXPECT_FALSE(fresh->HasMesh());
    EXPECT_EQ(errors.lines.size(), 1u);
  }
}

TEST(NavigationBuild, BlockInteriorsAreSolidAtAnyGridAlignment) {
  for (float offset : {0.0f, 0.07f, 0.125f}) {
    SCOPED_TRACE(offset);
    std::vector<NavBox> boxes = TestMap();
    // The whole map moves, and the queries below move with it. Only its position against the
    // baking grid changes, so the answers have to stay the same.
    for (NavBox& box : boxes) box.center += Vector3(offset, 0, offset);
    NavBuildInput input = NavInputFromBoxes(boxes);
    auto nav = CreateDetourNavigation();
    ASSERT_TRUE(nav->Build(input).success);
    const Vector3 shift(offset, 0, offset);
    // The block is 6 m wide and 3 m high, so from this point the sides are 3 m away and the top
    // 2.7 m. A radius of 1.5 can find something only if floor was baked inside the block.
    EXPECT_FALSE(nav->SamplePosition(Vector3(12, 0.3f, -12) + shift, 1.5f).has_value());  // floor inside the block
    EXPECT_FALSE(nav->IsReachable(SOUTH + shift, ISLAND_TOP + shift));
    EXPECT_TRUE(nav->IsReachable(SOUTH + shift, PLATFORM_TOP + shift));
  }
}

// --- Queries ---

TEST_F(NavigationTest, SamplePositionFindsTheNearestPointWithinTheRadius) {
  struct Case {
    const char* name;
    Vector3 point;
    float radius;
    std::optional<Vector3> expected;  // compared within 0.15 m
  };
  // The heights decide two of the misses: from y = 5 the floor is 5 m away against a radius of 2,
  // and from y = 1.5 inside the wall it is 1.5 m away against 1. The wider search from z = 0.1 has
  // 0.6 m to go to the mesh edge at 0.7.
  const std::vector<Case> cases = {
      {"just above the floor", {3, 1, 3}, 2, Vector3(3, 0, 3)},
      {"high above the floor", {3, 5, 3}, 2, std::nullopt},
      {"inside the wall, small radius", {0, 1.5f, 0}, 1, std::nullopt},
      {"inside the wall, large radius", {0, 0.2f, 0.1f}, 2, Vector3(0, 0, 0.7f)},  // wall face + agent radius
      {"on the island", {12, 3.5f, -12}, 1, Vector3(12, 3, -12)},
      {"off the map", {40, 0, 40}, 5, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto found = nav->SamplePosition(c.point, c.radius);
    // Stops on a mismatch, so a found point below always has an expected one to be compared with.
    ASSERT_EQ(found.has_value(), c.expected.has_value());
    if (found) {
      EXPECT_NEAR(found->x, c.expected->x, 0.15f);
      EXPECT_NEAR(found->y, c.expected->y, 0.15f);
      EXPECT_NEAR(found->z, c.expected->z, 0.15f);
      // The radius limits the straight distance to the point, height included.
      EXPECT_LE(glm::distance(*found, c.point), c.radius);
    }
  }
}

TEST_F(NavigationTest, RaycastStopsAtTheWall) {
  const NavRaycastHit blocked = nav->Raycast({0, 0, -5}, {0, 0, 5});
  EXPECT_TRUE(blocked.hit);
  EXPECT_NEAR(blocked.point.x, 0, 0.05f);
  EXPECT_NEAR(blocked.point.y, 0, 0.15f);
  EXPECT_NEAR(blocked.point.z, -0.7f, 0.2f);  // the wall face less the agent radius
  // The ray starts at z = -5 and stops at -0.7: 4.3 of its 10 m, a fraction of 0.43.
  EXPECT_NEAR(blocked.fraction, (5 - 0.7f) / 10, 0.02f);

  const NavRaycastHit open = nav->Raycast({-5, 0, -5}, {5, 0, -5});
  EXPECT_FALSE(open.hit);
  EXPECT_FLOAT_EQ(open.fraction, 1);
  EXPECT_NEAR(glm::distance(open.point, Vector3(5, 0, -5)), 0, 0.15f);

  // A start off the mesh is reported as a hit at fraction 0, so a caller cannot tell it from a
  // wall at its feet by these two values.
  const NavRaycastHit offMesh = nav->Raycast({40, 0, 40}, {5, 0, -5});
  EXPECT_TRUE(offMesh.hit);
  EXPECT_FLOAT_EQ(offMesh.fraction, 0);
}

TEST_F(NavigationTest, PathGoesAroundTheWallThroughTheGap) {
  const NavPath path = nav->CalculatePath(SOUTH, NORTH);
  ASSERT_EQ(path.status, NavPathStatus::Complete);
  // Start, end and at least one turn. The straight line would be 16 m with two corners; the way
  // round the wall is about 2 x 14.8 = 29.7 m.
  ASSERT_GE(path.corners.size(), 3u);
  EXPECT_NEAR(glm::distance(path.corners.front(), SOUTH), 0, 0.15f);
  EXPECT_NEAR(glm::distance(path.corners.back(), NORTH), 0, 0.15f);
  EXPECT_FALSE(PathCrossesWall(path.corners));
  // Around the wall's end at x = 12 (plus the agent radius): about 2 x hypot(12.5, 8).
  EXPECT_NEAR(path.Length(), 2 * std::hypot(12.5f, 8.0f), 1.0f);
  EXPECT_TRUE(nav->IsReachable(SOUTH, NORTH));
}

TEST_F(NavigationTest, RampLeadsUpToThePlatform) {
  EXPECT_TRUE(nav->IsReachable(SOUTH, PLATFORM_TOP));
  const NavPath path = nav->CalculatePath(SOUTH, PLATFORM_TOP);
  ASSERT_EQ(path.status, NavPathStatus::Complete);
  // The height shows that the path ends on top of the platform and not on the floor beside it.
  EXPECT_NEAR(path.corners.back().y, 2, 0.15f);
  EXPECT_FALSE(PathCrossesWall(path.corners));
}

TEST_F(NavigationTest, UnreachableDestinations) {
  // Detour answers an island it cannot walk to with a partial path to the nearest floor point.
  const NavPath toIsland = nav->CalculatePath(SOUTH, ISLAND_TOP);
  EXPECT_EQ(toIsland.status, NavPathStatus::Partial);
  ASSERT_FALSE(toIsland.corners.empty());
  // Height 0 puts the end on the floor next to the island. A partial path has corners like a
  // complete one, so the status or IsReachable must be asked, not whether there are corners.
  EXPECT_NEAR(toIsland.corners.back().y, 0, 0.15f);
  EXPECT_FALSE(nav->IsReachable(SOUTH, ISLAND_TOP));
  // A point far from any polygon is not on the mesh at all.
  EXPECT_EQ(nav->CalculatePath(SOUTH, {0, 50, 0}).status, NavPathStatus::NotFound);
  EXPECT_TRUE(nav->CalculatePath(SOUTH, {0, 50, 0}).corners.empty());
  EXPECT_FALSE(nav->IsReachable(SOUTH, {0, 50, 0}));
}

// --- Agents ---

TEST_F(NavigationTest, AgentWalksToItsDestination) {
  struct Case {
    const char* name;
    Vector3 destination;
    float stoppingDistance;
  };
  const std::vector<Case> cases = {
      {"around the wall", NORTH, 0},
      {"up the ramp", PLATFORM_TOP, 0},
      {"stopping short", NORTH, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const NavAgentId id = AddWalker(SOUTH, c.stoppingDistance);
    ASSERT_TRUE(nav->SetDestination(id, c.destination));
    // The path is there as soon as SetDestination returns, with no Update in between and nothing
    // pending.
    EXPECT_TRUE(nav->HasPath(id));
    EXPECT_FALSE(nav->PathPending(id));
    EXPECT_NEAR(nav->RemainingDistance(id), nav->CalculatePath(SOUTH, c.destination).Length(), 0.05f);

    const std::vector<Vector3> trail = WalkUntilArrived(id, 15 * 60);
    EXPECT_FALSE(nav->HasPath(id));
    EXPECT_FALSE(PathCrossesWall(trail));
    const Vector3 end = nav->GetPosition(id);
    const float remaining = nav->CalculatePath(end, c.destination).Length();
    // The rest of the way, measured along the path, has to match the stopping distance from both
    // sides: with 2 m it may be 1.7 to 2.3.
    EXPECT_LE(remaining, c.stoppingDistance + 0.3f);
    EXPECT_GE(remaining, c.stoppingDistance - 0.3f);
    EXPECT_NEAR(end.y, c.destination.y, 0.15f);
    EXPECT_LT(glm::length(nav->GetVelocity(id)), 0.1f);
    // The first walker ends on NORTH, which is also where the third one heads; left there it would
    // stand in the way.
    nav->RemoveAgent(id);
    EXPECT_FALSE(nav->HasAgent(id));
  }
}

TEST_F(NavigationTest, ChaserRenewingItsDestinationFollowsThroughTheGap) {
  const NavAgentId chaser = AddWalker(SOUTH);
  Vector3 quarry(16, 0, -10);
  std::vector<Vector3> trail{nav->GetPosition(chaser)};
  for (int i = 0; i < 8 * 60; ++i) {
    // At 3 m/s the 20 m north take about 6.7 of the 8 seconds. The rest is enough for some 4 m
    // west, so the quarry ends near (12, 0, 10), with the chaser twice as fast.
    quarry.z = std::min(quarry.z + 3 * DT, 10.0f);  // walks north through the gap
    if (quarry.z >= 10) quarry.x = std::max(quarry.x - 3 * DT, -5.0f);  // then west, behind the wall
    // Renewed every frame: if each call made the agent start again from rest, it would fall behind
    // and miss the final 1 m limit.
    ASSERT_TRUE(nav->SetDestination(chaser, quarry));
    nav->Update(DT);
    trail.push_back(nav->GetPosition(chaser));
  }
  EXPECT_FALSE(PathCrossesWall(trail));
  EXPECT_LT(glm::distance(nav->GetPosition(chaser), quarry), 1.0f);
}

TEST_F(NavigationTest, UnreachableDestinationLeavesTheAgentStanding) {
  const NavAgentId id = AddWalker(SOUTH);
  const Vector3 start = nav->GetPosition(id);
  // CalculatePath offers a partial path to the island, but an agent is not sent along one: the
  // call fails and leaves neither path nor destination.
  EXPECT_FALSE(nav->SetDestination(id, ISLAND_TOP));
  EXPECT_FALSE(nav->HasPath(id));
  EXPECT_FALSE(nav->GetDestination(id).has_value());
  for (int i = 0; i < 60; ++i) nav->Update(DT);
  EXPECT_EQ(nav->GetPosition(id), start);

  // A walking agent sent somewhere unreachable stops where it is.
  ASSERT_TRUE(nav->SetDestination(id, NORTH));
  for (int i = 0; i < 30; ++i) nav->Update(DT);
  // The refused order also ends the walk to NORTH. Velocity is zero before the next Update, so the
  // agent does not coast to a stop.
  EXPECT_FALSE(nav->SetDestination(id, ISLAND_TOP));
  const Vector3 stopped = nav->GetPosition(id);
  EXPECT_EQ(nav->GetVelocity(id), Vector3(0));
  for (int i = 0; i < 30; ++i) nav->Update(DT);
  EXPECT_EQ(nav->GetPosition(id), stopped);
}

TEST_F(NavigationTest, DisabledAgentNeitherMovesNorBlocks) {
  // The walker's straight line passes through the stander; how far aside does it swerve?
  auto maxSwerve = [&](bool standerEnabled) {
    // A service for each run, so that the two runs share no agents. Inside the lambda EXPECT is
    // used because it returns a value.
    auto fresh = CreateDetourNavigation();
    EXPECT_TRUE(fresh->Build(TestInput()).success);
    const NavAgentId stander = fresh->AddAgent({0, 0, -8});
    const Vector3 standing = fresh->GetPosition(stander);
    fresh->SetEnabled(stander, standerEnabled);
    const NavAgentId walker = fresh->AddAgent({-6, 0, -8});
    EXPECT_TRUE(fresh->SetDestination(walker, {6, 0, -8}));
    if (!standerEnabled) {
      // A disabled agent refuses a destination even though the place can be reached.
      EXPECT_FALSE(fresh->SetDestination(stander, NORTH));
    }
    float swerve = 0;
    for (int i = 0; i < 6 * 60; ++i) {
      fresh->Update(DT);
      // The walker's straight line is z = -8, so adding 8 gives its distance to the side.
      swerve = std::max(swerve, std::abs(fresh->GetPosition(walker).z + 8));
    }
    if (!standerEnabled) {
      EXPECT_EQ(fresh->GetPosition(stander), standing);
      EXPECT_FALSE(fresh->IsOnNavMesh(stander));
    }
    return swerve;
  };
  // The pair belongs together: the second figure shows that the stander really is in the way,
  // without which the first would prove nothing.
  EXPECT_LT(maxSwerve(false), 0.05f);
  EXPECT_GT(maxSwerve(true), 0.5f);
}

TEST_F(NavigationTest, ReEnabledAgentStandsWhereItWasWithNoPath) {
  const NavAgentId id = AddWalker(SOUTH);
  ASSERT_TRUE(nav->SetDestination(id, NORTH));
  for (int i = 0; i < 30; ++i) nav->Update(DT);
  const Vector3 there = nav->GetPosition(id);
  nav->SetEnabled(id, false);
  for (int i = 0; i < 30; ++i) nav->Update(DT);
  EXPECT_EQ(nav->GetPosition(id), there);
  nav->SetEnabled(id, true);
  EXPECT_TRUE(nav->IsOnNavMesh(id));
  // Disabling drops the path for good; whoever enables the agent again has to set its destination
  // anew.
  EXPECT_FALSE(nav->HasPath(id));
  EXPECT_NEAR(glm::distance(nav->GetPosition(id), there), 0, 0.05f);
}

TEST_F(NavigationTest, FacingTurnsTowardTheMovementAtTheAngularSpeed) {
  NavAgentParams params;
  params.speed = 4;
  // Full speed comes after 0.04 s, so the direction of movement is settled almost at once and only
  // the turning rate limits the facing.
  params.acceleration = 100;
  params.angularSpeed = 90;
  const NavAgentId id = nav->AddAgent(SOUTH, params);
  nav->SetFacing(id, glm::angleAxis(0.0f, Vector3(0, 1, 0)));  // looking along +z
  ASSERT_TRUE(nav->SetDestination(id, {-8, 0, -8}));          // walks along -x: yaw -90°
  auto yawDegrees = [&] {
    // Turns the facing into a yaw that is 0 along +z and -90 along -x.
    const Vector3 forward = nav->GetFacing(id) * Vector3(0, 0, 1);
    return glm::degrees(std::atan2(forward.x, forward.z));
  };
  float previous = yawDegrees();
  for (int i = 0; i < 30; ++i) {
    nav->Update(DT);
    const float now = yawDegrees();
    // At 90 degrees a second one step may turn the agent by 1.5 degrees; 30 steps make the 45
    // expected below.
    EXPECT_LE(std::abs(now - previous), 90.0f * DT + 0.01f);
    previous = now;
  }
  EXPECT_NEAR(previous, -45, 1.5f);  // half a second at 90°/s
  // The full quarter turn takes one second and 1.5 have passed by then, so this also shows that
  // the turn stops at -90.
  for (int i = 0; i < 60; ++i) nav->Update(DT);
  EXPECT_NEAR(yawDegrees(), -90, 1.0f);
}

TEST_F(NavigationTest, WarpMovesTheAgentAndKeepsItsDestination) {
  const NavAgentId id = AddWalker(SOUTH);
  ASSERT_TRUE(nav->SetDestination(id, NORTH));
  ASSERT_TRUE(nav->Warp(id, {16, 0.4f, 2}));  // already through the gap
  EXPECT_NEAR(glm::distance(nav->GetPosition(id), Vector3(16, 0, 2)), 0, 0.15f);
  EXPECT_TRUE(nav->HasPath(id));
  // From (16, 2) to (-0, 8) in x and z nothing is in the way: hypot(16, 6), about 17.1 m. The path
  // was planned again from the new place, not carried over from the old one.
  EXPECT_NEAR(nav->RemainingDistance(id), std::hypot(16.0f, 6.0f), 0.3f);
  WalkUntilArrived(id, 10 * 60);
  EXPECT_LT(glm::distance(nav->GetPosition(id), NORTH), 0.3f);

  const Vector3 before = nav->GetPosition(id);
  // There is no mesh near a point 40 m up. A failed warp must leave the agent where it is.
  EXPECT_FALSE(nav->Warp(id, {0, 40, 0}));
  EXPECT_EQ(nav->GetPosition(id), before);
}

TEST(NavigationAgents, AgentAddedBeforeTheBakeIsPlacedByIt) {
  auto nav = CreateDetourNavigation();
  const NavAgentId id = nav->AddAgent({0, 0.3f, -8});
  ASSERT_NE(id, INVALID_NAV_AGENT);
  EXPECT_FALSE(nav->IsOnNavMesh(id));
  // Before the bake the id is valid, but the agent is on no mesh and takes no orders. Build puts
  // it on the floor, after which the same call succeeds.
  EXPECT_FALSE(nav->SetDestination(id, NORTH));
  ASSERT_TRUE(nav->Build(TestInput()).success);
  EXPECT_TRUE(nav->IsOnNavMesh(id));
  EXPECT_NEAR(nav->GetPosition(id).y, 0, 0.15f);
  EXPECT_TRUE(nav->SetDestination(id, NORTH));
}

TEST(NavigationAgents, HoldsUpToTheAgentLimit) {
  auto nav = CreateDetourNavigation();
  ASSERT_TRUE(nav->Build(TestInput()).success);
  std::vector<NavAgentId> ids;
  for (int i = 0; i < NAV_MAX_AGENTS; ++i) {
    // Rows of 26 spaced 1.5 m apart, from x = -19 to 18.5, which stays on the 40 m floor.
    const Vector3 at(-19 + 1.5f * (i % 26), 0, -19 + 1.5f * (i / 26));
    ids.push_back(nav->AddAgent(at));
    ASSERT_NE(ids.back(), INVALID_NAV_AGENT);
  }
  EXPECT_EQ(nav->AddAgent({0, 0, -8}), INVALID_NAV_AGENT);
  nav->Update(DT);
  // An agent that is removed gives its place back, so the add that failed a moment ago now works.
  nav->RemoveAgent(ids[10]);
  EXPECT_NE(nav->AddAgent({0, 0, -8}), INVALID_NAV_AGENT);
}

TEST(NavigationAgents, SameInputsGiveTheSameMotion) {
  auto run = [] {
    auto nav = CreateDetourNavigation();
    EXPECT_TRUE(nav->Build(TestInput()).success);
    std::vector<NavAgentId> ids;
    for (int i = 0; i < 20; ++i) {
      const float x = -15 + 1.5f * i;
      // Odd agents start south and even ones north, each bound for the mirrored x on the other
      // side. All must pass the one gap, so they steer round each other a good deal before the
      // positions are compared exactly.
      ids.push_back(nav->AddAgent({x, 0, i % 2 ? -6.0f : 6.0f}));
      nav->SetDestination(ids.back(), {-x, 0, i % 2 ? 6.0f : -6.0f});
    }
    std::vector<Vector3> positions;
    for (int step = 0; step < 300; ++step) nav->Update(DT);
    for (NavAgentId id : ids) positions.push_back(nav->GetPosition(id));
    return positions;
  };
  EXPECT_EQ(run(), run());
}

// Idle agents on the island (out of everyone's reach: three metres up) only make the crowd
// larger: with more than 64 agents the crowd steers with coarser settings; once they leave, the
// walkers (in the same crowd slots, so updated in the same order) move exactly as in a crowd that
// never grew.
TEST(NavigationAgents, ACrowdSteersByItsSizeAndAsBeforeOnceSmallAgain) {
  auto run = [](int extras, bool removeThem) {
    auto nav = CreateDetourNavigation();
    EXPECT_TRUE(nav->Build(TestInput()).success);
    std::vector<NavAgentId> idle;
    // Nine to a row, 0.7 m apart: 70 agents fill eight rows, all within the island's 6 x 6 m top.
    for (int i = 0; i < extras; ++i) idle.push_back(nav->AddAgent({9.3f + 0.7f * (i % 9), 3, -14.6f + 0.7f * (i / 9)}));
    // Lets the crowd run once at its full size. Agents removed before any Update would not test
    // the return from a large crowd.
    nav->Update(DT);
    if (removeThem)
      for (NavAgentId id : idle) nav->RemoveAgent(id);
    std::vector<NavAgentId> ids;
    for (int i = 0; i < 20; ++i) {
      const float x = -15 + 1.5f * i;
      ids.push_back(nav->AddAgent({x, 0, i % 2 ? -6.0f : 6.0f}));
      nav->SetDestination(ids.back(), {-x, 0, i % 2 ? 6.0f : -6.0f});
    }
    std::vector<Vector3> positions;
    for (int step = 0; step < 300; ++step) nav->Update(DT);
    for (NavAgentId id : ids) positions.push_back(nav->GetPosition(id));
    if (!removeThem) {
      // Confirms that the idle agents stayed up on the island, so they differ from the walkers'
      // surroundings only in adding to the crowd's size.
      for (NavAgentId id : idle) EXPECT_GT(nav->GetPosition(id).y, 2.5f);
    }
    return positions;
  };
  const std::vector<Vector3> alone = run(0, false);
  // Here 70 + 20 = 90 agents are over the limit of 64. The motion has to differ, or the equality
  // below would hold even if the size changed nothing.
  EXPECT_NE(run(70, false), alone) << "a large crowd";
  EXPECT_EQ(run(70, true), alone) << "a crowd that was large";
}

// Agents of the largest radius cover the most cells of a large crowd's finer neighbour grid; the
// last two, placed on top of each other after 68 others (on the unreachable island), still see
// each other and are pushed apart, as in a small crowd.
TEST(NavigationAgents, EveryAgentOfALargeCrowdSeesItsNeighbours) {
  // With the pair added this makes 22 and 70 agents, one crowd on each side of the 64 limit.
  for (const int others : {20, 68}) {
    auto nav = CreateDetourNavigation();
    ASSERT_TRUE(nav->Build(TestInput()).success);
    NavAgentParams big;
    big.radius = 2.0f;
    for (int i = 0; i < others; ++i) nav->AddAgent({9.3f + 0.7f * (i % 9), 3, -14.6f + 0.7f * (i / 9)}, big);
    const NavAgentId a = nav->AddAgent({-6, 0, -8}, big);
    const NavAgentId b = nav->AddAgent({-5.5f, 0, -8}, big);
    for (int step = 0; step < 60; ++step) nav->Update(DT);
    // Two radii of 2 m want 4 m between the centres. The pair starts 0.5 m apart and has one
    // second to pass 3 m.
    EXPECT_GT(glm::distance(nav->GetPosition(a), nav->GetPosition(b)), 3.0f) << others << " others";
  }
}

}  // namespace

namespace {
// The crowd outgrows its slots before the walkers start or halfway (agents join and, but for
// the last case, leave at once, so they steer no one): the walkers go on exactly as in a crowd
// that never grew. Some agents leave first, so the crowd has free slots when it grows.
TEST(NavigationAgents, WalkersGoOnUnchangedWhenTheCrowdOutgrowsItsSlots) {
  auto run = [](int joinAt, bool stay) {
    auto nav = CreateDetourNavigation();
    EXPECT_TRUE(nav->Build(TestInput()).success);
    std::vector<NavAgentId> ids, gone;
    for (int i = 0; i < 24; ++i) {
      const float x = -15 + 1.25f * i;
      // Every sixth agent is put aside to leave: 4 of the 24, which leaves 20 walkers and 4 free
      // slots among theirs.
      const NavAgentId id = nav->AddAgent({x, 0, i % 2 ? -6.0f : 6.0f});
      (i % 6 == 5 ? gone : ids).push_back(id);
      nav->SetDestination(id, {-x, 0, i % 2 ? 6.0f : -6.0f});
    }
    for (NavAgentId id : gone) nav->RemoveAgent(id);
    for (int step = 0; step < 300; ++step) {
      // A joinAt of -1 matches no step, which gives the run that never grows.
      if (step == joinAt) {
        std::vector<NavAgentId> joined;
        // A hundred agents in four rows along the north edge, z = 14 to 18.5, all added within one
        // step.
        for (int i = 0; i < 100; ++i) joined.push_back(nav->AddAgent({-19 + 1.5f * (i % 26), 0, 14 + 1.5f * (i / 26)}));
        for (NavAgentId id : joined) {
          EXPECT_TRUE(nav->IsOnNavMesh(id));
          // Those who leave do so before the next Update, so they never steer anyone: whatever
          // change is left comes from the growth itself.
          if (!stay) nav->RemoveAgent(id);
        }
      }
      nav->Update(DT);
    }
    std::vector<Vector3> positions;
    for (NavAgentId id : ids) positions.push_back(nav->GetPosition(id));
    return positions;
  };
  const std::vector<Vector3> alone = run(-1, false);
  EXPECT_EQ(run(0, false), alone) << "grown before the walk";
  EXPECT_EQ(run(120, false), alone) << "grown halfway";
  EXPECT_NE(run(120, true), alone) << "agents that stay are in the way";
}
}  // namespace
