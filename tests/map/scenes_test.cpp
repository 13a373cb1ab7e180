// Every map scene loads and passes the content check; a broken map fails it with clear lines.
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/content/ContentCheck.h"
#include "match/map/ItemsSpawnVesmar.h"
#include "match/map/MapVesmar.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/scene_loading.h"

namespace {
// The resource root and its cache are global. Both are restored after each test, because one test
// points the root at a broken set and later tests would otherwise read from it.
class MapScenes : public ::testing::Test {
 protected:
  void SetUp() override {
    Resources::SetRoot("resources");
    Resources::ClearCache();
    Log::SetEnabled(false);
  }
  void TearDown() override {
    Resources::SetRoot("resources");
    Resources::ClearCache();
    ResetWorld();
  }
};

TEST_F(MapScenes, EveryMapPassesTheContentCheck) {
  ASSERT_GE(SceneManager::SceneCount(), 8);  // the main scene, six maps and the sandbox
  ContentCheckOptions options;
  options.catalogue = false;  // the catalogue has its own tests
  std::vector<std::string> lines;
  const bool ok = CheckContent(options, lines);
  std::string all;
  // The lines are joined only so that a failure shows everything the check said.
  for (auto& l : lines) all += l + "\n";
  EXPECT_TRUE(ok) << all;
  // The main scene holds no map and gets no line, so eight scenes give seven lines. Any additional
  // line would be a problem report.
  EXPECT_EQ(lines.size(), static_cast<size_t>(SceneManager::SceneCount() - 1)) << all;  // one summary per map
}

// Runs the same check on a deliberately broken set of resources, whose folder comes from the
// environment. The closing loop looks for a point's name followed by "at", because H1 is also
// named, quite properly, in the line about M2 being unreachable from it.
TEST_F(MapScenes, ABrokenMapFailsWithOneClearLinePerProblem) {
  const char* fixtures = std::getenv("HIDEOUT_FIXTURES");
  // Stops here when the variable is not set, since building a string from a null pointer is
  // undefined.
  ASSERT_NE(fixtures, nullptr);
  Resources::SetRoot(std::string(fixtures) + "/broken");
  // Files already loaded from the regular root must not be served for the broken one.
  Resources::ClearCache();
  ContentCheckOptions options;
  options.catalogue = false;
  std::vector<std::string> lines;
  EXPECT_FALSE(CheckContent(options, lines));
  std::string all;
  for (auto& l : lines) all += l + "\n";
  // Each expected text is searched for in the joined output, so neither the order of the lines nor
  // further lines matter.
  for (const char* expected : {
           "Broken.json: MapVesmar.startMapCam is not set",
           "Broken.json: MapVesmar.coinTemplate names no template",
           "Broken.json: MapVesmar.hiderAvailablePositions has 2 Hider start points, needs 8 or more",
           "Broken.json: MapVesmar.weaponAvailablePositions has 0 weapon points, needs 4 to 8",
           "Broken.json: Map/Points/I1: ItemsSpawnVesmar.curItemType is Weapon in itemAvailablePositions",
           "Broken.json: Map/Points/H2 at (0.0, 3.5, 5.0) is off the navigation mesh",
           "Broken.json: Map/Points/S1 at (-8.0, 0.1, 0.0) is inside Map/Wall",
           "Broken.json: Map/Points/M2 at (12.0, 0.1, 0.0) cannot be reached from Map/Points/H1",
           "Broken.json: PROBLEMS",
       })
    EXPECT_NE(all.find(expected), std::string::npos) << "missing: " << expected << "\n" << all;
  // Points that are fine are not reported.
  for (const char* fine : {"Map/Points/H1 at", "Map/Points/M1 at"})
    EXPECT_EQ(all.find(fine), std::string::npos) << all;
}
}  // namespace

#include "progression/data/ListDataVesmar.h"

namespace {
// The smallest normal map sets the limit, with 5 mission points. Needing 5 fits exactly, and
// needing 6 is reported for that map alone, because the larger one has 9. A kill objective places
// no objects, so even 40 is accepted.
TEST(ObjectivesFit, AnObjectiveNeedingMoreObjectsThanANormalMapHasPointsIsReported) {
  ResetWorld();
  Resources::SetRoot("resources");
  const std::string smallest = SceneManager::SceneFile(1), other = SceneManager::SceneFile(2),
                    arena = SceneManager::SceneFile(3);
  MapDataVesmar normalSmall, normalBig, sandbox;
  normalSmall.ID = "Small";
  normalSmall.SceneId = 1;
  normalBig.ID = "Big";
  normalBig.SceneId = 2;
  sandbox.ID = "Arena";
  sandbox.SceneId = 3;  // fewest points, but sandbox maps get no objective
  sandbox.PlayMode = GameplayModeNextbot::Sandbox;
  ListMapDataVesmar maps;
  maps.Datas = {&normalSmall, &normalBig, &sandbox};
  MapCheckReport small, big, sandboxReport;
  // The scene file is what ties a report to its map record: the record's scene number leads to the
  // same file name.
  small.file = smallest;
  small.missionPoints = 5;
  big.file = other;
  big.missionPoints = 9;
  sandboxReport.file = arena;
  sandboxReport.missionPoints = 2;
  struct Case {
    MissionTypeVesmar type;
    int need;
    bool reported;
  };
  for (Case c : {Case{MissionTypeVesmar::CollectObject, 5, false}, Case{MissionTypeVesmar::PlaceObject, 6, true},
                 Case{MissionTypeVesmar::KillAll, 40, false}}) {
    MissionDataVesmar mission;
    mission.MissionType = c.type;
    mission.NumNeedToClearMission = c.need;
    ListMissionDataVesmar missions;
    missions.Datas = {&mission};
    std::vector<std::string> problems;
    CheckObjectivesFit({small, big, sandboxReport}, &maps, &missions, problems);
    // The test must stop on a wrong count, because the first problem is read next.
    ASSERT_EQ(problems.size(), c.reported ? 1u : 0u) << c.need;
    if (c.reported) {
      EXPECT_EQ(problems[0], "Data/ListMissionData: Datas[0].NumNeedToClearMission is 6 but " + smallest +
                                 " has 5 mission points");
    }
  }
}

// A team may play either role, so both sizes are held against both kinds of start point. With 6
// Hider and 5 Seeker points, a team of 5 fits everywhere, a team of 6 is too large only as
// seekers, and a team of 7 is too large in both roles.
TEST(TeamsFit, ATeamLargerThanTheMapsStartPointsIsReportedInEitherRole) {
  ResetWorld();
  Resources::SetRoot("resources");
  const std::string file = SceneManager::SceneFile(1);
  MapCheckReport report;
  report.file = file;
  report.hiderPoints = 6;
  report.seekerPoints = 5;
  struct Case {
    int ally, enemy;
    std::vector<std::string> expected;
  };
  const std::string at = "Data/ListMapData: Datas[0] (Small) fields up to ";
  const Case cases[] = {
      {5, 4, {}},
      {4, 5, {}},
      {6, 2, {at + "6 seekers but " + file + " has 5 Seeker start points"}},
      {2, 7, {at + "7 Hider bots but " + file + " has 6 Hider start points",
              at + "7 seekers but " + file + " has 5 Seeker start points"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.ally) + " + " + std::to_string(c.enemy));
    MapDataVesmar map;
    map.ID = "Small";
    map.SceneId = 1;
    map.NumOfAlly = c.ally;
    map.NumOfEnemy = c.enemy;
    ListMapDataVesmar maps;
    maps.Datas = {&map};
    std::vector<std::string> problems;
    CheckTeamsFit({report}, &maps, problems);
    // Comparing whole lists also fixes the order, with the Hider line before the Seeker line, and
    // makes an empty list mean no problem at all.
    EXPECT_EQ(problems, c.expected);
  }
}
}  // namespace
