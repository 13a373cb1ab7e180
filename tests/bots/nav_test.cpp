// Bot movement over a real navigation mesh: a 40x40 floor with a wall across it (z = 0, for
// x < 12), and the distance jobs of the roster.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "characters/bots/BotJobVesmar.h"
#include "characters/bots/BotMoverVesmar.h"
#include "platform/navigation_components.h"
#include "platform/physics_components.h"
#include "platform/random.h"
#include "platform/time.h"
#include "tests/core/test_world.h"

namespace {

// The fixed random seed makes the drawn destinations repeat from run to run.
class BotNavTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    Random::InitState(7);
    // Boxes are given by centre and half extents: the floor's top lies at -0.25 + 0.25 = 0, and
    // the wall spans x from -4 - 16 = -20 to -4 + 16 = 12, which leaves a way round it from 12 to
    // 20.
    auto result = NavMesh::Service().Build(NavInputFromBoxes({
        {{0, -0.25f, 0}, {}, {20, 0.25f, 20}},
        {{-4, 1.5f, 0}, {}, {16, 1.5f, 0.2f}},
    }));
    // A fatal failure in SetUp makes gtest skip the test body, so no bot is placed without a mesh.
    ASSERT_TRUE(result.success) << result.error;
  }
  // The mover has to find the agent by itself, so the agent is added first, and one frame runs
  // before a test touches either.
  BotMoverVesmar* MakeBot(Vector3 at) {
    GameObject* go = GetWorld().CreateObject("Bot");
    go->transform->SetPosition(at);
    go->AddComponent<NavMeshAgent>()->speed = 6;
    auto* mover = go->AddComponent<BotMoverVesmar>();
    Frames(1);
    return mover;
  }
};

TEST_F(BotNavTest, RandomDestinationsStayOnTheMeshWithinTheWalkRadius) {
  BotMoverVesmar* mover = MakeBot({5, 0, -10});
  mover->walkRadius = 6;
  for (int i = 0; i < 30; ++i) {
    ASSERT_TRUE(mover->MoveToRandomPosition());
    auto dest = mover->navMeshAgent->Destination();
    ASSERT_TRUE(dest.has_value());
    // No frame runs in the loop, so the bot stays at its start and all 30 draws are measured from
    // there: at most 2 * 6 = 12 m.
    EXPECT_LE(glm::distance(*dest, Vector3(5, 0, -10)), 2 * mover->walkRadius);
    EXPECT_NEAR(dest->y, 0.0f, 0.3f);
  }
}

TEST_F(BotNavTest, RandomDestinationFarFromTheMeshKeepsTheCurrentPath) {
  BotMoverVesmar* mover = MakeBot({5, 0, -10});
  mover->SetDestination({5, 0, -2});
  auto before = mover->navMeshAgent->Destination();
  ASSERT_TRUE(before.has_value());
  mover->transform->SetPosition({5, 200, -10});  // draws land far above the mesh
  mover->walkRadius = 3;
  EXPECT_FALSE(mover->MoveToRandomPosition());
  auto after = mover->navMeshAgent->Destination();
  ASSERT_TRUE(after.has_value());
  EXPECT_NEAR(glm::distance(*after, *before), 0.0f, 1e-3f);
}

TEST_F(BotNavTest, MovementChangesRaiseStartAndStopOnce) {
  BotMoverVesmar* mover = MakeBot({5, 0, -10});
  int starts = 0, stops = 0;
  mover->OnStartMove.push_back([&] { ++starts; });
  mover->OnStopMove.push_back([&] { ++stops; });
  mover->SetDestination({5, 0, -4});
  // The way is 6 m at speed 6, so at least 1 s: after 30 frames (0.5 s) the bot is still walking,
  // after 150 (2.5 s) it has arrived.
  Frames(30);
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(stops, 0);
  EXPECT_TRUE(mover->isMoving);
  Frames(120);
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(stops, 1);
  EXPECT_FALSE(mover->isMoving);
}

TEST_F(BotNavTest, KnockBackPositionStopsShortOfTheMeshEdge) {
  BotMoverVesmar* mover = MakeBot({5, 0, -10});
  // With room to spare the full range is used: 5 + 5 = 10. Otherwise the point stays about 1 m
  // inside the mesh: it ends at z = -19.5 and -0.7, and -18.5 and -1.7 are expected. A zero
  // direction must give the bot's own position.
  struct Case {
    const char* name;
    Vector3 direction;
    float range;
    Vector3 expected;
    float tolerance;
  };
  // The mesh ends 0.5 m (agent radius) inside the floor's border at z = -20 and at the wall.
  const Case cases[] = {
      {"open floor", {1, 0, 0}, 5, {10, 0, -10}, 0.05f},
      {"floor border", {0, 0, -1}, 30, {5, 0, -18.5f}, 0.3f},
      {"wall", {0, 0, 1}, 30, {5, 0, -1.7f}, 0.3f},
      {"no direction", {0, 0, 0}, 10, {5, 0, -10}, 0.05f},
  };
  for (const Case& c : cases) {
    Vector3 p = mover->GetKnockBackPosition(c.direction, c.range);
    EXPECT_NEAR(p.x, c.expected.x, c.tolerance) << c.name;
    EXPECT_NEAR(p.z, c.expected.z, c.tolerance) << c.name;
  }
}

TEST_F(BotNavTest, KnockBackStandsTheBotStillForTwoRealSecondsThenRestoresItsSpeed) {
  BotMoverVesmar* mover = MakeBot({5, 0, -10});
  GameObject* pusher = GetWorld().CreateObject("Pusher");
  pusher->transform->SetPosition({5, 0, -12});
  int finished = 0;
  mover->SetDestination({5, 0, 0});
  Frames(10);
  Time::SetTimeScale(0.5f);  // the stop runs on real time
  mover->KnockBack(pusher->transform, 10, [&] { ++finished; });
  Vector3 at = mover->transform->Position();
  Frames(115);  // just under 2 s of real time
  EXPECT_EQ(finished, 0);
  EXPECT_TRUE(mover->IsKnockingBack());
  EXPECT_LT(glm::distance(mover->transform->Position(), at), 1e-3f);
  // 125 frames are 2.08 s of real time but about 1.04 s of scaled time, so a stop counted on
  // scaled time would still be running here.
  Frames(10);
  Time::SetTimeScale(1);
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(mover->IsKnockingBack());
  EXPECT_FLOAT_EQ(mover->navMeshAgent->speed, 6.0f);
  EXPECT_FLOAT_EQ(mover->navMeshAgent->angularSpeed, 120.0f);
  EXPECT_TRUE(mover->navMeshAgent->IsOnNavMesh());
  mover->SetDestination({5, 0, -4});
  Frames(30);
  EXPECT_GT(glm::distance(mover->transform->Position(), at), 1.0f);
}

TEST(BotJobs, NearestIndexPicksTheFirstOfEqualDistances) {
  struct Case {
    const char* name;
    std::vector<Vector3> enemies;
    int32_t expected;
  };
  // An empty list also gives 0, so the result alone does not prove that there is an enemy. In the
  // last case the distances are 9, 2 and 2, and the second 2 does not replace the first.
  const Case cases[] = {
      {"empty", {}, 0},
      {"single", {{9, 0, 9}}, 0},
      {"nearest last", {{10, 0, 0}, {5, 0, 0}, {1, 0, 1}}, 2},
      {"tie keeps the first", {{3, 0, 0}, {0, 0, 3}, {0, 3, 0}}, 0},
      {"tie after a farther one", {{9, 0, 0}, {0, 0, -2}, {2, 0, 0}}, 1},
  };
  for (const Case& c : cases) {
    int32_t out[1] = {-1};
    BotJobVesmar job{c.enemies, out, Vector3(0.0f)};
    job.Run();
    EXPECT_EQ(out[0], c.expected) << c.name;
  }
}

TEST(BotJobs, InRangeFlagsOnlyStrictlyNearerPositions) {
  // A distance of exactly 80 is out, height counts (90 m straight up is out), and 57 m on both
  // axes is out because the true distance is 57 * 1.414 = 80.6.
  std::vector<Vector3> enemies = {{79.9f, 0, 0}, {80, 0, 0}, {0, 0, -10}, {0, 90, 0}, {57, 0, 57}};
  std::vector<int32_t> out(enemies.size(), -1);
  ArrowTargetJobVesmar job{enemies, out, Vector3(0.0f), 80};
  job.Run();
  EXPECT_EQ(out, (std::vector<int32_t>{1, 0, 1, 0, 0}));
  std::vector<int32_t> serial(enemies.size(), -1);
  ArrowTargetJobVesmar{enemies, serial, Vector3(0.0f), 80}.Execute();
  EXPECT_EQ(serial, out);
}

}  // namespace

namespace {
// A map loaded again in one process (the next match, the home screen's background) takes the mesh
// baked the first time; other geometry is baked afresh.
class SurfaceBakeTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    const char* old = std::getenv("XDG_CACHE_HOME");
    if (old) oldCache = old;
    ::setenv("XDG_CACHE_HOME", (dir / "cache").c_str(), 1);  // no mesh from an earlier run's disk cache
  }
  void TearDown() override {
    if (oldCache.empty()) ::unsetenv("XDG_CACHE_HOME");
    else ::setenv("XDG_CACHE_HOME", oldCache.c_str(), 1);
    WorldTest::TearDown();
  }
  // A floor of a size no other test bakes, with a wall across it at `wallX`; the surface's bake.
  NavMeshSurface* Map(float wallX) {
    for (auto [name, at, size] : {std::tuple{"Floor", Vector3(0, -0.25f, 0), Vector3(37.3f, 0.5f, 37.3f)},
                                  std::tuple{"Wall", Vector3(wallX, 1.5f, 0), Vector3(0.4f, 3, 20)}}) {
      GameObject* go = GetWorld().CreateObject(name);
      go->isStatic = true;
      go->transform->SetPosition(at);
      go->AddComponent<BoxCollider>()->size = size;
    }
    return GetWorld().CreateObject("Surface")->AddComponent<NavMeshSurface>();
  }
  std::string oldCache;
};

TEST_F(SurfaceBakeTest, TheSameGeometryIsBakedOnceAProcess) {
  NavMeshSurface* first = Map(3);
  NavBuildResult baked = first->Bake();
  ASSERT_TRUE(baked.success) << baked.error;
  EXPECT_FALSE(first->loadedFromCache);
  const NavPath around = NavMesh::CalculatePath({-10, 0, 0}, {10, 0, 0});
  ASSERT_GE(around.corners.size(), 3u) << "the path turns round the wall";

  ResetWorld();
  NavMeshSurface* again = Map(3);
  NavBuildResult kept = again->Bake();
  ASSERT_TRUE(kept.success);
  EXPECT_TRUE(again->loadedFromCache);
  EXPECT_EQ(kept.polygonCount, baked.polygonCount);
  const NavPath same = NavMesh::CalculatePath({-10, 0, 0}, {10, 0, 0});
  ASSERT_EQ(same.corners.size(), around.corners.size());
  for (size_t i = 0; i < same.corners.size(); ++i) EXPECT_EQ(same.corners[i], around.corners[i]) << i;

  ResetWorld();
  NavMeshSurface* moved = Map(-5);
  ASSERT_TRUE(moved->Bake().success);
  EXPECT_FALSE(moved->loadedFromCache) << "a wall elsewhere is other geometry";
}

// The mesh a bake of the scene's geometry gives on the spot, as stored.
std::vector<uint8_t> BakedHere() {
  std::unique_ptr<INavigation> nav = CreateDetourNavigation();
  EXPECT_TRUE(nav->Build(NavInputFromBoxes(NavMeshSurface::CollectStaticBoxes(GetWorld().ActiveSceneIndex()))).success);
  return nav->Serialize();
}

TEST_F(SurfaceBakeTest, AMapsFirstFrameBakesOnAWorkerAndTheMeshIsInPlaceWhenAsked) {
  // The surface's own frame starts the bake; the first query gets the same mesh as a bake on the spot.
  NavMeshSurface* surface = Map(1.1f);
  const std::vector<uint8_t> expected = BakedHere();
  ASSERT_FALSE(expected.empty());
  Frames(1);
  EXPECT_EQ(NavMesh::Service().Serialize(), expected);
  EXPECT_TRUE(surface->IsBaked());
  EXPECT_FALSE(surface->loadedFromCache);

  // Destroyed while its bake runs: the mesh still comes.
  ResetWorld();
  surface = Map(2.2f);
  const std::vector<uint8_t> second = BakedHere();
  Frames(1);
  GetWorld().Destroy(surface->gameObject);
  Frames(1);
  EXPECT_EQ(NavMesh::Service().Serialize(), second);

  // A second surface over more geometry before the first bake is in place: the later bake wins,
  // whichever worker ends first.
  ResetWorld();
  NavMeshSurface* first = Map(3.3f);
  first->BeginBake();
  NavMeshSurface* later = Map(-4.4f);
  const std::vector<uint8_t> both = BakedHere();
  later->BeginBake();
  EXPECT_EQ(NavMesh::Service().Serialize(), both);
  EXPECT_TRUE(later->IsBaked());
  EXPECT_FALSE(first->IsBaked());
  Frames(2);
  EXPECT_EQ(NavMesh::Service().Serialize(), both);
}

TEST_F(SurfaceBakeTest, ABakeIsKeptOnDiskForTheNextRun) {
  ASSERT_TRUE(Map(7)->Bake().success);
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir / "cache" / "hideout"))
    files.push_back(entry.path().filename().string());
  ASSERT_EQ(files.size(), 1u) << "the mesh, and no partly written copy beside it";
  EXPECT_TRUE(files[0].starts_with("navmesh-") && files[0].ends_with(".bin")) << files[0];
}
}  // namespace
