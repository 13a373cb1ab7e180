// Doors swinging away from who opens them, and the match objective's mission objects.
#include "match/map/DoorVesmar.h"
#include "match/map/MapMissionControllerVesmar.h"
#include "platform/render_components.h"
#include "progression/data/MapDataVesmar.h"
#include "progression/data/MissionDataVesmar.h"
#include "services/LogEventManager.h"
#include "tests/map/map_world.h"

namespace {
using Doors = MapWorld;

// A door in a doorway at (0, 0, 10) turned by `yaw`, with a blocking panel and a trigger.
DoorVesmar* MakeDoor(CheckTypeVesmar check, bool reverse, float yaw = 0) {
  GameObject* doorway = GetWorld().CreateObject("Doorway");
  doorway->transform->SetPosition(Vector3(0, 0, 10));
  doorway->transform->SetEulerAngles(Vector3(0, yaw, 0));
  GameObject* go = GetWorld().CreateObject("Door");
  go->SetActive(false);  // colliders take their shape when enabled
  // With false the door keeps its local pose, so it takes on the doorway's position and yaw and
  // its own local yaw starts at 0.
  go->transform->SetParent(doorway->transform, false);
  auto* trigger = go->AddComponent<BoxCollider>();
  trigger->isTrigger = true;
  trigger->center = Vector3(0, 1.2f, 0);
  // Reaches 1.5 to each side and from the floor at 0 up to 2.4, so a character standing one unit
  // from the door is inside.
  trigger->size = Vector3(3, 2.4f, 3);
  GameObject* panel = GetWorld().CreateObject("Panel");
  panel->transform->SetParent(go->transform, false);
  auto* block = panel->AddComponent<BoxCollider>();
  DoorVesmar* door = go->AddComponent<DoorVesmar>();
  // The door's fields are set while it is still inactive, so they are in place when activation
  // wakes it.
  door->openCollider = block;
  door->doorCurCheckType = check;
  door->isReverse = reverse;
  go->SetActive(true);
  return door;
}

// Maps the angle to a signed one, so that a swing to -90, which may read as 270, compares
// directly: 270 - 360 = -90.
float LocalYaw(const DoorVesmar* d) {
  Vector3 e = d->transform->LocalEulerAngles();
  return e.y > 180 ? e.y - 360 : e.y;
}

TEST_F(Doors, SwingAwayBySideAxisAndReverse) {
  struct Case {
    CheckTypeVesmar check;
    bool reverse;
    Vector3 from;  // the character, in the door's local space
    float yaw;
  };
  // Only the sign on the checked axis decides: a negative side gives 90, a positive one -90, and
  // reverse swaps them. The third case has x at 0.01 against z at 0.5 and still follows x. The Z
  // cases give x the opposite sign to z, so a check on the wrong axis would swing the wrong way.
  const Case cases[] = {
      {CheckTypeVesmar::X, false, {-1.0f, 0, 0.2f}, 90},  {CheckTypeVesmar::X, false, {1.0f, 0, -0.2f}, -90},
      {CheckTypeVesmar::X, false, {0.01f, 0, 0.5f}, -90},  {CheckTypeVesmar::X, true, {-1.0f, 0, 0.2f}, -90},
      {CheckTypeVesmar::X, true, {1.0f, 0, 0.2f}, 90},    {CheckTypeVesmar::Z, false, {0.8f, 0, -1.0f}, 90},
      {CheckTypeVesmar::Z, false, {-0.8f, 0, 1.0f}, -90}, {CheckTypeVesmar::Z, true, {0.8f, 0, -1.0f}, -90},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "check " << static_cast<int>(c.check) << " reverse " << c.reverse << " from "
                                    << c.from.x << "," << c.from.z);
    ResetWorld();
    // The 30 degree doorway separates local from world coordinates. For the local point (0.8, 0,
    // -1) the world z is about 8.7, positive although the local z is negative.
    DoorVesmar* door = MakeDoor(c.check, c.reverse, 30);
    Frames(1);
    door->Open(door->transform->TransformPoint(c.from));
    EXPECT_TRUE(door->isOpen);
    // The blocking collider goes off as soon as the door opens, not when the swing ends.
    EXPECT_FALSE(door->openCollider->IsEnabled());
    Seconds(0.25f);
    // Halfway through, 45 of 90 degrees; one frame turns the door by 3 degrees, so the tolerance
    // allows for two frames.
    EXPECT_NEAR(LocalYaw(door), c.yaw / 2, 6);  // linear over 0.5 s
    Seconds(0.5f);
    // 0.75 s in total, past the end of the swing, so the door must rest at its final angle.
    EXPECT_NEAR(LocalYaw(door), c.yaw, 0.5f);
  }
}

TEST_F(Doors, OnlyCharactersAllowedToOpenDoorsOpenThemAndTheyStayOpen) {
  DoorVesmar* door = MakeDoor(CheckTypeVesmar::X, false);
  Frames(1);
  EXPECT_TRUE(door->openCollider->IsEnabled());
  // The character enters the trigger but may not open doors, so nothing happens.
  player->CanOpenDoor = false;
  PlayerTo(Vector3(-1, 1, 10));
  EXPECT_FALSE(door->isOpen);
  // Leaving the trigger is needed so that the next move counts as a new entry.
  PlayerTo(Vector3(0, 1, -50));
  player->CanOpenDoor = true;
  PlayerTo(Vector3(-1, 1, 10));  // from local x < 0
  EXPECT_TRUE(door->isOpen);
  PlayerTo(Vector3(0, 1, -50));
  // From this side an opening would swing to -90, so the 90 checked below shows that the door did
  // not react again.
  PlayerTo(Vector3(1, 1, 10));  // back in from the other side: no second swing
  Seconds(1);
  EXPECT_NEAR(LocalYaw(door), 90, 0.5f);
  EXPECT_FALSE(door->openCollider->IsEnabled());
}

using Missions = MapWorld;

TEST_F(Missions, ACollectObjectiveOfThreeCountsEachObjectOnceOnDistinctPoints) {
  MissionDataVesmar mission;
  mission.MissionType = MissionTypeVesmar::CollectObject;
  mission.NumNeedToClearMission = 3;
  controller->curMissionData = &mission;
  controller->checkMission = true;
  std::vector<std::pair<int, int>> counter;
  // Records each progress report as a pair of the current count and the count needed.
  controller->OnMissionAdd.Add([&](int current, int need) { counter.emplace_back(current, need); });

  // Five mission points for three objects, so there is room for each object to have its own.
  MapVesmar* map = MakeMap(0, 0, 5);
  map->CreateMissonItem(Prefab{"Templates/Missions/CollectMission"}, 3);
  const auto& objects = map->MissionObjects();
  ASSERT_EQ(objects.size(), 3u);
  std::vector<Transform*> points;
  for (MapMissionControllerVesmar* o : objects) {
    EXPECT_TRUE(o->renderObject->ActiveSelf());
    EXPECT_TRUE(o->effect->IsPlaying());
    EXPECT_NE(std::find(map->missionSpawnPositions.begin(), map->missionSpawnPositions.end(), o->transform->Parent()),
              map->missionSpawnPositions.end());
    // The parent is the spawn point, so a parent seen before would mean two objects on one point.
    EXPECT_EQ(std::find(points.begin(), points.end(), o->transform->Parent()), points.end());
    points.push_back(o->transform->Parent());
  }

  PlayerTo(objects[0]->transform->Position());
  PlayerTo(Vector3(0, 1, -50));
  PlayerTo(objects[0]->transform->Position());  // walking back in changes nothing
  PlayerTo(Vector3(0, 1, -50));
  // One entry after two visits: the first touch counted and the second did not.
  EXPECT_EQ(counter, (std::vector<std::pair<int, int>>{{1, 3}}));
  EXPECT_FALSE(objects[0]->renderObject->ActiveSelf());  // taken
  EXPECT_FALSE(objects[0]->effect->IsPlaying());
  PlayerTo(objects[1]->transform->Position());
  PlayerTo(objects[2]->transform->Position());
  EXPECT_EQ(counter, (std::vector<std::pair<int, int>>{{1, 3}, {2, 3}, {3, 3}}));
  EXPECT_EQ(controller->missionNum, 3);
}

TEST_F(Missions, PlacePointsShowTheirObjectOnlyOnceTouched) {
  MapVesmar* map = MakeMap(0, 0, 5);
  map->CreateMissonItem(Prefab{"Templates/Missions/PlaceMission"}, 5);
  ASSERT_EQ(map->MissionObjects().size(), 5u);
  MapMissionControllerVesmar* o = map->MissionObjects()[0];
  // The reverse of a collected object, which is visible from the start and disappears when taken.
  EXPECT_FALSE(o->renderObject->ActiveSelf());
  PlayerTo(o->transform->Position());
  EXPECT_TRUE(o->renderObject->ActiveSelf());
  EXPECT_TRUE(o->IsDone());
}

TEST_F(Missions, MoreObjectsThanPointsFillEveryPointOnceAndReportTheContent) {
  MapVesmar* map = MakeMap(0, 0, 2);
  map->CreateMissonItem(Prefab{"Templates/Missions/CollectMission"}, 4);
  // The number of points limits the objects: four are asked for and two are made, each under its
  // own point, with a single error line about the shortfall.
  ASSERT_EQ(map->MissionObjects().size(), 2u);
  EXPECT_NE(map->MissionObjects()[0]->transform->Parent(), map->MissionObjects()[1]->transform->Parent());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("4 mission objects asked, 2 mission points"), std::string::npos);
}
}  // namespace

namespace {
// Map missions counted by the match controller into the store, on a map record of the test's own.
class MapMissions : public MapWorld {
 protected:
  void SetUp() override {
    MapWorld::SetUp();
    analytics = GetWorld().CreateObject("Analytics")->AddComponent<LogEventManager>();
    record.ID = "TestMap";
    record.SceneId = -1;  // no scene to open: only the record matters here
    record.Missions = {{MapMissionTypeVesmar::Kill, CountTypeVesmar::Multi, 2},
                       {MapMissionTypeVesmar::Survive, CountTypeVesmar::Once, 3},
                       {MapMissionTypeVesmar::Kill, CountTypeVesmar::Multi, 1}};
  }
  void Enter(bool isTry) {
    controller->LoadLevel(&record, /*isStartLoad=*/true, isTry);
    // An assertion here leaves only this helper; the calling test goes on after it.
    ASSERT_EQ(controller->CurrentMapData(), &record);
  }
  int Completions() const {
    int n = 0;
    // The comparison adds 1 for each matching event and 0 for the others.
    for (const AnalyticsEvent& e : analytics->HeldEvents()) n += e.name == "mission_complete";
    return n;
  }
  MapDataVesmar record;
  LogEventManager* analytics = nullptr;
};

TEST_F(MapMissions, OnlyTheFirstMissionOfATypeCountsAndCompletesOnce) {
  Enter(false);
  // Four kills against a need of 2: the count stops at 2, and the surplus does not pass on to the
  // second Kill mission, which needs only 1.
  for (int i = 0; i < 4; ++i) controller->OnMapMissionProgress(MapMissionTypeVesmar::Kill);
  EXPECT_EQ(store->GetMapMissionNum(&record, 0), 2);  // stops at completion
  EXPECT_TRUE(store->IsMapMissionComplete(&record, 0));
  EXPECT_EQ(store->GetMapMissionNum(&record, 2), 0);  // the second Kill mission never advances
  EXPECT_FALSE(store->IsMapMissionComplete(&record, 2));
  EXPECT_EQ(Completions(), 1);
  // The pointer refers to a held event, so it is read before the next progress call can add more.
  const AnalyticsEvent* e = nullptr;
  for (const AnalyticsEvent& h : analytics->HeldEvents())
    if (h.name == "mission_complete") e = &h;
  ASSERT_NE(e, nullptr);
  ASSERT_NE(e->Find("map"), nullptr);
  EXPECT_EQ(e->Find("map")->Text(), "TestMap");
  ASSERT_NE(e->Find("mission"), nullptr);
  // The mission is reported by its position in the record, as text.
  EXPECT_EQ(e->Find("mission")->Text(), "0");
  // A type with no mission on the map is ignored.
  controller->OnMapMissionProgress(MapMissionTypeVesmar::Jump);
  EXPECT_EQ(Completions(), 1);
}

TEST_F(MapMissions, TrialLevelsCountNothing) {
  Enter(true);
  // The two kills would be enough to complete the first mission in a normal level, so the missing
  // completion event is a real check.
  for (auto type : {MapMissionTypeVesmar::Kill, MapMissionTypeVesmar::Survive, MapMissionTypeVesmar::Kill})
    controller->OnMapMissionProgress(type);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(store->GetMapMissionNum(&record, i), 0);
  EXPECT_EQ(Completions(), 0);
}
}  // namespace

namespace {
TEST_F(MapMissions, AHiderMatchRestartsUnfinishedOnceMissionsAndASeekerMatchKeepsThem) {
  Enter(false);
  controller->player = player;
  controller->SetCurrentMap(MakeMap(0, 0, 5));
  // Sets both missions partway, 1 of 2 and 2 of 3, since only unfinished missions are at stake
  // here.
  store->SetupMapMissionNum(&record, 0, 1);  // Kill, Multi
  store->SetupMapMissionNum(&record, 1, 2);  // Survive, Once
  // The seeker role comes first because it must leave both counts alone; after the hider role the
  // second would already be 0.
  controller->ChooseSeekerRole(nullptr, GameModeNextBot::Normal);
  EXPECT_EQ(store->GetMapMissionNum(&record, 0), 1);
  EXPECT_EQ(store->GetMapMissionNum(&record, 1), 2);
  controller->ChooseHiderRole(weapons.listWeapon[0], GameModeNextBot::Normal);
  EXPECT_EQ(store->GetMapMissionNum(&record, 0), 1);
  // Only the Once mission starts over, from 2 to 0; the Multi mission above keeps its 1.
  EXPECT_EQ(store->GetMapMissionNum(&record, 1), 0);
}
}  // namespace
