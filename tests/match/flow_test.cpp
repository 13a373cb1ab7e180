// The road of one match through the real main scene and content: start-up loads the background
// map, a Hider match on map position 2 is loaded behind the overlay, the role screen starts it,
// the seekers fall, the objective (when there is one) is met, the win screen opens, and leaving
// brings the background map back.
#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "app/autopilot/Autopilot.h"
#include "characters/player/PlayerVesmar.h"
#include "match/map/CollectableWeaponVesmar.h"
#include "match/map/ItemsSpawnVesmar.h"
#include "match/controller/GamePlayControllerVesmar.h"
#include "match/gui/GamePlayGUIVesmar.h"
#include "match/map/MapMissionControllerVesmar.h"
#include "match/map/MapVesmar.h"
#include "match/roster/GameCharactersControllerVesmar.h"
#include "platform/log.h"
#include "screens/framework/GUINamesVesmar.h"
#include "screens/framework/GUIController.h"
#include "platform/minimap_view.h"
#include "platform/preferences.h"
#include "platform/random.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/scene_loading.h"
#include "platform/time.h"
#include "progression/data/ListDataVesmar.h"
#include "progression/data/MapDataVesmar.h"
#include "progression/data/MissionDataVesmar.h"
#include "progression/store/DataManagerVesmar.h"
#include "screens/framework/GUIController.h"

namespace {

class MatchFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetWorld();
    Time::Reset();
    Resources::SetRoot(HIDEOUT_RESOURCES_DIR);
    Resources::ClearCache();
    SetPreferences(CreateMemoryPreferences());
    Random::InitState(11);
    Log::SetSink([this](LogLevel level, const std::string& line) {
      if (level == LogLevel::Error) errors.push_back(line);
    });
    ASSERT_TRUE(SceneManager::LoadScene(0));
  }
  void TearDown() override {
    Log::SetSink(nullptr);
    ResetWorld();
    SetPreferences(nullptr);
  }
  // Steps frames (scene files are parsed on worker threads, so real time passes too) until
  // `done`, for at most `seconds` of game time.
  bool Until(const std::function<bool()>& done, float seconds) {
    for (int i = 0; i < int(seconds * 60); ++i) {
      if (done()) return true;
      GetWorld().Step(1.0f / 60);
      if (i % 4 == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return done();
  }
  bool IsOpen(const char* screen) {
    GUIController* gui = GUIController::Ins();
    auto it = gui ? gui->listGuis.find(screen) : decltype(gui->listGuis)::iterator{};
    return gui && it != gui->listGuis.end() && it->second && it->second->isOpenning;
  }
  bool MapOpen(const MapDataVesmar* map) {
    GamePlayControllerVesmar* c = GamePlayControllerVesmar::Ins();
    return c && c->CurrentMap() && c->CurrentMapData() == map && c->CurrentMap()->gameObject->SceneIndex() == map->SceneId;
  }
  // Once start-up has shown the background map, the tutorial done: a match on map position 3.
  void LoadMatch(MapDataVesmar*& map) {
    GamePlayControllerVesmar* match = GamePlayControllerVesmar::Ins();
    DataManagerVesmar* store = DataManagerVesmar::Ins();
    ASSERT_TRUE(match && store);
    ASSERT_TRUE(Until([&] { return store->IsDataLoaded; }, 30));
    store->SetIsTutorial(false);
    map = store->GetListMapData()->Datas[2];
    ASSERT_TRUE(Until([&] { return MapOpen(store->GetListMapData()->Datas[1]); }, 30));
    ASSERT_TRUE(Until([&] { return IsOpen("HomeGUI"); }, 30)) << "start-up ends on the home screen";
    match->LoadLevel(map, false, false);
  }
  std::vector<std::string> errors;
};

TEST_F(MatchFlow, FromStartUpThroughAWonMatchBackHome) {
  GamePlayControllerVesmar* match = GamePlayControllerVesmar::Ins();
  DataManagerVesmar* store = DataManagerVesmar::Ins();
  ASSERT_NE(match, nullptr);
  ASSERT_NE(store, nullptr);
  ASSERT_TRUE(Until([&] { return store->IsDataLoaded; }, 30));
  ListMapDataVesmar* maps = store->GetListMapData();
  ASSERT_TRUE(maps && maps->Datas.size() > 2);
  MapDataVesmar* background = maps->Datas[1];
  ASSERT_TRUE(Until([&] { return MapOpen(background); }, 30)) << "the background map";
  ASSERT_TRUE(Until([&] { return IsOpen("HomeGUI"); }, 30)) << "start-up ends on the home screen";
  EXPECT_FALSE(match->IsPlaying());

  store->SetIsTutorial(false);
  MapDataVesmar* map = maps->Datas[2];
  match->LoadLevel(map, false, false);
  EXPECT_EQ(int(match->BotName().size()), map->NumOfAlly);
  ASSERT_TRUE(Until([&] { return match->IsPlaying(); }, 60)) << "the role screen starts the match";
  EXPECT_TRUE(MapOpen(map));
  EXPECT_FALSE(SceneManager::IsLoaded(background->SceneId) && background->SceneId != map->SceneId);
  GameCharactersControllerVesmar* roster = match->CharactersController();
  ASSERT_NE(roster, nullptr);
  EXPECT_FALSE(roster->ActivingSeekers().empty());
  EXPECT_EQ(roster->ActivingHiders().back(), static_cast<CharacterVesmar*>(match->CurrentPlayer()));
  EXPECT_TRUE(IsOpen("GamePlayGUI"));

  Until([] { return false; }, 3);  // a few seconds of play
  ASSERT_TRUE(match->IsPlaying()) << "the player fell within three seconds";

  // Arrows: one angle per opponent within range; one in plain view of the camera points nowhere.
  std::vector<CharacterVesmar*> arrowTargets;
  std::vector<float> arrowAngles;
  match->UpdateTargetArrow.Add([&](const std::vector<CharacterVesmar*>& t, const std::vector<float>& a) {
    arrowTargets = t;
    arrowAngles = a;
  });
  CharacterVesmar* shown = roster->ActivingSeekers().front();
  GameObject* camera = GetWorld().Find("MainCamera");
  ASSERT_NE(camera, nullptr);
  // Off the centre line, so its arrow angle would not be 0 were it not in view.
  // The roster refreshes who is near on its own beat: held there until it has.
  for (int i = 0; i < 60; ++i) {
    shown->transform->SetPosition(camera->transform->Position() + camera->transform->Forward() * 10.0f +
                                  camera->transform->Right() * 3.0f);
    GetWorld().Step(1.0f / 60);
    if (std::find(arrowTargets.begin(), arrowTargets.end(), shown) != arrowTargets.end()) break;
  }
  ASSERT_EQ(arrowTargets.size(), arrowAngles.size());
  for (size_t i = 0; i < arrowTargets.size(); ++i) {
    EXPECT_LT(glm::distance(arrowTargets[i]->transform->Position(), match->CurrentPlayer()->transform->Position()), 80.0f);
    if (arrowTargets[i] == shown) {
      EXPECT_EQ(arrowAngles[i], 0.0f) << "in view: no arrow";
    }
  }
  EXPECT_NE(std::find(arrowTargets.begin(), arrowTargets.end(), shown), arrowTargets.end());
  EXPECT_GE(match->gameplayTime, 2);
  std::vector<CharacterVesmar*> seekers = roster->ActivingSeekers();
  for (CharacterVesmar* s : seekers) roster->RemoveCharacter(s, TeamNextBot::Seeker);
  if (match->checkMission) {
    EXPECT_TRUE(match->IsPlaying()) << "the objective decides this match";
    for (int i = 0; i < match->curMissionData->NumNeedToClearMission; ++i) match->OnMissionProgress();
  }
  EXPECT_FALSE(match->IsPlaying());
  EXPECT_TRUE(match->isWin);
  ASSERT_TRUE(Until([&] { return IsOpen("WinGUI"); }, 6)) << "the win screen, three seconds later";

  match->QuitGame(false);
  ASSERT_TRUE(Until([&] { return MapOpen(background); }, 30)) << "back to the background map";
  EXPECT_FALSE(match->IsPlaying());
  EXPECT_TRUE(roster->ActivingSeekers().empty() && roster->ActivingHiders().empty());
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(MatchFlow, ALostMatchRevivesOnceThenRespawnsTheSameMap) {
  MapDataVesmar* map = nullptr;
  ASSERT_NO_FATAL_FAILURE(LoadMatch(map));
  GamePlayControllerVesmar* match = GamePlayControllerVesmar::Ins();
  ASSERT_TRUE(Until([&] { return match->IsPlaying(); }, 60));
  auto* hud = GUIController::Ins()->GetGUI<GamePlayGUIVesmar>(GUINamesVesmar::GamePlay);
  ASSERT_TRUE(hud && hud->minimapView);
  ASSERT_TRUE(hud->minimapView->gameObject->ActiveInHierarchy());

  // The player's death: the other team wins at once.
  match->FinishGame(TeamNextBot::Seeker, false);
  EXPECT_FALSE(match->isWin);
  ASSERT_TRUE(Until([&] { return IsOpen("LoseGUI"); }, 6));
  int clock = match->gameplayTime;
  // As the lose screen's revive does: revive, then close the screen (which lets game time run).
  match->Revive();
  GUIController::Ins()->HideGUI("LoseGUI");
  EXPECT_TRUE(match->IsPlaying());
  EXPECT_TRUE(hud->minimapView->gameObject->ActiveInHierarchy()) << "the mini-map is back with the match";
  Until([] { return false; }, 2.1f);
  EXPECT_GE(match->gameplayTime, clock + 2) << "the clock goes on after a revive";

  match->FinishGame(TeamNextBot::Seeker, false);
  ASSERT_TRUE(Until([&] { return IsOpen("LoseGUI"); }, 6));
  GUIController::Ins()->HideGUI("LoseGUI");
  match->Respawn();
  EXPECT_FALSE(match->IsPlaying());
  ASSERT_TRUE(Until([&] { return match->IsPlaying() && match->reviveTime == 0; }, 60))
      << "the same map loads again and a new match starts";
  EXPECT_EQ(match->CurrentMapData(), map);
  EXPECT_EQ(match->reviveTime, 0);
  EXPECT_LE(match->gameplayTime, 1);
  int mapsOpen = 0;
  for (GameObject* root : GetWorld().RootObjects(map->SceneId)) mapsOpen += root->GetComponent<MapVesmar>() != nullptr;
  EXPECT_EQ(mapsOpen, 1);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(MatchFlow, TheMiniMapShowsTheMapsOwnPictureElseOneBakedFromIt) {
  MapDataVesmar* map = nullptr;
  ASSERT_NO_FATAL_FAILURE(LoadMatch(map));
  GamePlayControllerVesmar* match = GamePlayControllerVesmar::Ins();
  ASSERT_TRUE(Until([&] { return match->IsPlaying(); }, 60));
  const ImagePtr baked = Minimap::MapPicture();
  ASSERT_TRUE(baked);
  EXPECT_EQ(std::max(baked->width, baked->height), 512);

  // The same map played again, now with a picture of its own.
  auto own = std::make_shared<Bitmap>();
  own->width = own->height = 8;
  own->rgba.assign(8 * 8 * 4, 200);
  struct Restore {
    MapDataVesmar* map;
    ~Restore() { map->MinimapImage = nullptr; }
  } restore{map};
  map->MinimapImage = own;
  match->FinishGame(TeamNextBot::Seeker, false);
  ASSERT_TRUE(Until([&] { return IsOpen("LoseGUI"); }, 6));
  GUIController::Ins()->HideGUI("LoseGUI");
  match->Respawn();
  ASSERT_TRUE(Until([&] { return match->IsPlaying() && match->reviveTime == 0; }, 60));
  EXPECT_EQ(Minimap::MapPicture().get(), own.get());
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(MatchFlow, ASeekerMatchIsWonWhenEveryHiderIsGone) {
  MapDataVesmar* map = nullptr;
  ASSERT_NO_FATAL_FAILURE(LoadMatch(map));
  GamePlayControllerVesmar* match = GamePlayControllerVesmar::Ins();
  DataManagerVesmar* store = DataManagerVesmar::Ins();
  // The team picker turns the Hider match it was given into a Seeker one before the reveal ends.
  ASSERT_TRUE(Until([&] { return IsOpen("ShowRoleGUI"); }, 60));
  match->ChooseSeekerRole(store->GetRandomSeekerCharacterData(GameModeNextBot::Normal), GameModeNextBot::Normal);
  EXPECT_FALSE(match->checkMission);
  for (MapMissionControllerVesmar* item : match->CurrentMap()->MissionObjects())
    EXPECT_FALSE(item->IsAvailable()) << "a Hider objective object left in a Seeker match";
  ASSERT_TRUE(Until([&] { return match->IsPlaying(); }, 30));
  match->OnMissionProgress();  // a touch of one would not count
  EXPECT_TRUE(match->IsPlaying());
  GameCharactersControllerVesmar* roster = match->CharactersController();
  PlayerVesmar* player = match->CurrentPlayer();
  EXPECT_EQ(player->CurrentTeam, TeamNextBot::Seeker);
  EXPECT_EQ(roster->ActivingSeekers().back(), static_cast<CharacterVesmar*>(player));
  EXPECT_EQ(int(roster->ActivingSeekers().size()), map->NumOfAlly + 1);
  std::vector<CharacterVesmar*> hiders = roster->ActivingHiders();
  ASSERT_FALSE(hiders.empty());
  for (CharacterVesmar* h : hiders) roster->RemoveCharacter(h, TeamNextBot::Hider);
  EXPECT_FALSE(match->IsPlaying());
  EXPECT_TRUE(match->isWin);
  ASSERT_TRUE(Until([&] { return IsOpen("WinGUI"); }, 6));
  EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace

namespace {
// With an empty gun the autopilot fetches a weapon, but never a special one: that is given only
// through its try offer, which the autopilot declines (it stood on one for the rest of a match).
TEST_F(MatchFlow, TheAutopilotFetchesOnlyAWeaponItCanPickUp) {
  MapDataVesmar* map = nullptr;
  ASSERT_NO_FATAL_FAILURE(LoadMatch(map));
  GamePlayControllerVesmar* match = GamePlayControllerVesmar::Ins();
  ASSERT_TRUE(Until([&] { return match->IsPlaying(); }, 60));
  PlayerVesmar* player = match->CurrentPlayer();
  MapVesmar* scene = match->CurrentMap();
  ASSERT_TRUE(player && scene);
  ASSERT_TRUE(Until([&] { return player->isActiving; }, 5)) << "the player takes control";
  match->checkMission = false;  // no objective before the weapon
  for (bool special : {false, true}) {
    int weapons = 0;
    for (ItemsSpawnVesmar* point : scene->weaponAvailablePositions)
      if (auto* weapon = point ? dynamic_cast<CollectableWeaponVesmar*>(point->item) : nullptr) {
        weapon->isSpecial = special;
        ++weapons;
      }
    ASSERT_GT(weapons, 0);
    player->curBulletNum = 0;
    Autopilot pilot;
    pilot.Tick(1.0f / 60);
    EXPECT_EQ(pilot.CurrentGoal() == Autopilot::Goal::Weapon, !special) << "special weapons: " << special;
    pilot.Release();
  }
}
}  // namespace
