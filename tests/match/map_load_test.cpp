/*
 * Drives the match controller through map loads on small scenes written by the fixture, and checks
 * that one map stays open and registered afterwards. A load is requested with LoadLevel, then
 * frames are stepped until the controller reports a new map, because parsing ends at no fixed
 * frame. The parameterised part adds missions to the same map data, plays a short match and reads
 * the counts back from the progress store.
 */
#include <chrono>
#include <thread>

#include "platform/scene_loading.h"
#include "progression/store/DataManagerVesmar.h"
#include "tests/match/match_fixture.h"

namespace {

class MapLoading : public MatchTest {
 protected:
  // The place in the list gives the scene index: Main.json is 0, A.json 1 and B.json 2, which the
  // SceneId values below must match.
  void SetUp() override {
    MatchTest::SetUp();
    Write("Scenes/scenes.json", R"({"scenes": ["Main.json", "A.json", "B.json"]})");
    for (const char* s : {"A", "B"})
      Write(std::string("Scenes/") + s + ".json",
            std::string(R"({"name": ")") + s + R"(", "objects": [{"name": "Map", "components": [{"type": "MapVesmar"}]}]})");
    a.ID = "A";
    a.SceneId = 1;
    b.ID = "B";
    b.SceneId = 2;
  }
  // Scene files are parsed on a worker thread: step frames until the map has registered.
  void UntilRegistered(const MapDataVesmar& map, MapVesmar* before) {
    // The pointer is compared with the earlier map because reloading the same map gives the same
    // scene index, so the index alone would end the wait at once. Running out of tries is not
    // reported here; the callers' own expectations have to catch it.
    for (int i = 0; i < 400; ++i) {
      Frames(1);
      MapVesmar* m = controller->CurrentMap();
      if (m && m != before && m->gameObject->SceneIndex() == map.SceneId) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    Frames(2);
  }
  // Counts root objects of scenes 1 and 2 only, so a map object in the main scene or below another
  // object is not included.
  int MapsInWorld() const {
    int n = 0;
    for (int scene : {1, 2})
      for (GameObject* root : GetWorld().RootObjects(scene)) n += root->GetComponent<MapVesmar>() != nullptr;
    return n;
  }
  MapDataVesmar a, b;
};

TEST_F(MapLoading, EachLoadLeavesOneMapOpenAndRegistered) {
  struct Step {
    MapDataVesmar* map;
    int expectScene;
  };
  // Start loads as the home screen does: the background map, another, the same one again.
  const Step steps[] = {{&a, 1}, {&b, 2}, {&b, 2}, {&a, 1}};
  // The repeated b step covers replacing a map by a fresh copy of itself, where the old and new
  // scene share an index.
  for (const Step& step : steps) {
    MapVesmar* before = controller->CurrentMap();
    controller->LoadLevel(step.map, true, false);
    UntilRegistered(*step.map, before);
    EXPECT_TRUE(SceneManager::IsLoaded(step.expectScene)) << step.map->ID;
    // Gives the index of the other map scene: 3 - 1 is 2 and 3 - 2 is 1.
    EXPECT_FALSE(SceneManager::IsLoaded(3 - step.expectScene)) << step.map->ID;
    EXPECT_EQ(MapsInWorld(), 1) << step.map->ID;
    ASSERT_NE(controller->CurrentMap(), nullptr);
    EXPECT_EQ(controller->CurrentMap()->gameObject->SceneIndex(), step.expectScene);
    EXPECT_EQ(controller->CurrentMapData(), step.map);
  }
}

TEST_F(MapLoading, ALoadCutShortStillUnloadsTheOpenMap) {
  controller->LoadLevel(&a, true, false);
  UntilRegistered(a, nullptr);
  MapVesmar* before = controller->CurrentMap();
  controller->LoadLevel(&b, true, false);
  controller->LoadLevel(&b, true, false);  // asked again before the first finished
  UntilRegistered(b, before);
  EXPECT_FALSE(SceneManager::IsLoaded(1));
  EXPECT_TRUE(SceneManager::IsLoaded(2));
  EXPECT_EQ(MapsInWorld(), 1);
}

TEST_F(MapLoading, AMatchLoadPicksAllyNamesOnlyOutsideSandbox) {
  MapDataVesmar sandbox = b;
  sandbox.PlayMode = GameplayModeNextbot::Sandbox;
  sandbox.NumOfAlly = 3;
  controller->LoadLevel(&sandbox, false, true);
  EXPECT_TRUE(controller->BotName().empty());
  EXPECT_TRUE(controller->IsTry());
  EXPECT_EQ(controller->CurGameplayMode(), GameplayModeNextbot::Sandbox);
}

struct MissionCountCase {
  const char* name;
  bool isTry;
  int expectFirstSurvive, expectSecondSurvive, expectKill;
  bool expectComplete;
};
class MapMissionCounting : public MapLoading, public ::testing::WithParamInterface<MissionCountCase> {};

TEST_P(MapMissionCounting, TheClockCountsSurviveUpToTheLastSecondAndOnlyTheFirstOfAType) {
  const MissionCountCase& c = GetParam();
  auto* store = MakeStore(false);
  // In the Played case 2.5 seconds of play plus the tick that closes the third second make 3,
  // which completes the first entry. The second Survive entry stays at 0 although it needs just 1,
  // and one removed seeker gives Kill 1 of 5. The Trial case leaves all three at 0.
  a.Missions = {{MapMissionTypeVesmar::Survive, CountTypeVesmar::Multi, 3},
                {MapMissionTypeVesmar::Survive, CountTypeVesmar::Multi, 1},
                {MapMissionTypeVesmar::Kill, CountTypeVesmar::Multi, 5}};
  controller->LoadLevel(&a, true, c.isTry);
  UntilRegistered(a, nullptr);
  FakeBotMatch* seeker = AddBot(TeamNextBot::Seeker, Vector3(0, 0, 10));
  // A second seeker stays in the roster, so removing the first does not empty that team.
  AddBot(TeamNextBot::Seeker, Vector3(0, 0, 20));
  controller->StartPlay();
  Seconds(2.5f);
  roster->RemoveCharacter(seeker, TeamNextBot::Seeker);  // a kill, whoever made it
  controller->FinishGame(TeamNextBot::Seeker, false);
  Seconds(3);  // the running second still ends in a tick
  EXPECT_EQ(store->GetMapMissionNum(&a, 0), c.expectFirstSurvive);
  EXPECT_EQ(store->GetMapMissionNum(&a, 1), c.expectSecondSurvive);
  EXPECT_EQ(store->GetMapMissionNum(&a, 2), c.expectKill);
  EXPECT_EQ(store->IsMapMissionComplete(&a, 0), c.expectComplete);
  EXPECT_FALSE(store->IsMapMissionComplete(&a, 1));
}

INSTANTIATE_TEST_SUITE_P(Levels, MapMissionCounting,
                         ::testing::Values(MissionCountCase{"Played", false, 3, 0, 1, true},
                                           MissionCountCase{"Trial", true, 0, 0, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
