/*
 * Builds a small match world for tests and records what the match does in it. SetUp writes screen
 * and bot templates, creates the pool and the screen controller, then the match controller with
 * the roster as its child. Tests add a map, bots, a player or a progress store through the
 * helpers, drive the controller or roster, step time, and then read the counters on the bots and
 * the shared list of screen openings. The templates name the fake types, so bots made by the
 * roster itself are fakes too.
 */
#pragma once
// A world with the match controller, its roster, the pool, the screen controller and stand-in
// bots and screens that record what the match does to them.
#include <any>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "characters/base/CharacterVesmar.h"
#include "characters/bots/BotVesmar.h"
#include "match/controller/GamePlayControllerVesmar.h"
#include "match/map/MapVesmar.h"
#include "match/roster/GameCharactersControllerVesmar.h"
#include "platform/preferences.h"
#include "platform/random.h"
#include "progression/data/MapDataVesmar.h"
#include "progression/data/MissionDataVesmar.h"
#include "progression/store/DataManagerVesmar.h"
#include "screens/framework/BaseGUI.h"
#include "screens/framework/GUIController.h"
#include "runtime/common/PoolObjects.h"
#include "tests/core/test_world.h"

// A bot that does nothing but remember the roster's commands.
class FakeBotMatch : public BotVesmar {
 public:
  // The data last passed to SetData, kept as a plain pointer that the bot does not own; null until
  // then.
  CharacterDataVesmar* data = nullptr;
  int started = 0, won = 0, lost = 0, revived = 0, paused = 0, unpaused = 0;
  void SetData(CharacterDataVesmar* d, bool canOpenDoor, bool isMainAvatar) override;
  void ResetAllState(Vector3 startPosition, Vector3 startRotate) override;
  void StartPlay() override { ++started; }
  void Win() override { ++won; }
  void Lose() override { ++lost; }
  void Revive() override { ++revived; }
  void OnPause() override { ++paused; }
  void OnUnPause() override { ++unpaused; }
  void UpdateHP(float) override {}
  // Depends on the bot's own team alone, so a Seeker bot is no ally even when the player is a
  // Seeker.
  bool IsAlly() const override { return CurrentTeam == TeamNextBot::Hider; }
};

// The player's place in the lists: a character that answers IsPlayer.
class FakePlayerMatch : public CharacterVesmar {
 public:
  bool IsPlayer() override { return true; }
  bool IsAlly() const override { return true; }
  void UpdateHP(float) override {}
  void OnPause() override {}
  void OnUnPause() override {}
};

// A screen that records every opening with its parameters.
class RecordingGUIMatch : public BaseGUI {
 public:
  struct Opening {
    std::string screen;
    GUIParams params;
  };
  // Shared by all recording screens and outliving a single test, which is why SetUp empties it.
  static inline std::vector<Opening> openings;
  void Open(const GUIParams& initParams, std::function<void()> finish) override {
    // Recorded before the base class runs, so an opening set off from inside that call is listed
    // after this one. The key is the object's name, which the templates set to the screen's name.
    openings.push_back({gameObject->name, initParams});
    BaseGUI::Open(initParams, std::move(finish));
  }
  static int Count(const std::string& screen) {
    int n = 0;
    for (auto& o : openings) n += o.screen == screen;
    return n;
  }
  // Searches from the newest opening back and returns null if the screen was not opened. The
  // pointer leads into the vector, so another opening or a clear can make it invalid.
  static const Opening* Last(const std::string& screen) {
    for (auto it = openings.rbegin(); it != openings.rend(); ++it)
      if (it->screen == screen) return &*it;
    return nullptr;
  }
};

class MatchTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    SetPreferences(CreateMemoryPreferences());
    // A fixed seed makes random picks repeat from run to run.
    Random::InitState(7);
    RecordingGUIMatch::openings.clear();
    for (const char* screen : {"GamePlayGUI", "ShowRoleGUI", "WinGUI", "LoseGUI", "BoosterPackageGUI"})
      Write(std::string("GUI/") + screen + ".json",
            std::string("{\"name\": \"") + screen + "\", \"components\": [{\"type\": \"RecordingGUIMatch\"}]}");
    Write("Templates/FakeHider.json", R"({"name": "FakeHider", "components": [{"type": "FakeBotMatch"}]})");
    Write("Templates/FakeSeeker.json", R"({"name": "FakeSeeker", "components": [{"type": "FakeBotMatch"}]})");
    Write("Templates/FakeBoss.json", R"({"name": "FakeBoss", "components": [{"type": "FakeBotMatch"}]})");
    GetWorld().CreateObject("Pool")->AddComponent<PoolObjects>();
    GetWorld().CreateObject("GUI")->AddComponent<GUIController>();
    GameObject* root = GetWorld().CreateObject("GamePlayController");
    controller = root->AddComponent<GamePlayControllerVesmar>();
    GameObject* rosterObject = GetWorld().CreateObject("Characters");
    rosterObject->transform->SetParent(root->transform);
    roster = rosterObject->AddComponent<GameCharactersControllerVesmar>();
    // The templates and the controller's link to the roster are set before the first frame is
    // stepped, so code running in that frame already finds them.
    roster->hiderTemplate = Prefab{"Templates/FakeHider"};
    roster->seekerTemplate = Prefab{"Templates/FakeSeeker"};
    roster->seekerBossTemplate = Prefab{"Templates/FakeBoss"};
    controller->charactersController = roster;
    Frames(1);
  }
  void TearDown() override {
    SetPreferences(nullptr);
    WorldTest::TearDown();
  }

  // The progress store, without its catalogue load (not needed here).
  DataManagerVesmar* MakeStore(bool tutorial) {
    auto* store = GetWorld().CreateObject("Store")->AddComponent<DataManagerVesmar>();
    // Disabled before a frame is stepped, as this is what keeps the catalogue load from running.
    store->SetEnabled(false);
    store->SetIsTutorial(tutorial);
    return store;
  }

  // A map object with `hiders` and `seekers` spawn points in a row along x.
  MapVesmar* MakeMap(int hiders, int seekers) {
    GameObject* go = GetWorld().CreateObject("Map");
    MapVesmar* map = go->AddComponent<MapVesmar>();
    // Points stand 3 apart, hiders at z 0 and seekers at z 40. MakeMap(2, 1) gives hider points at
    // x 0 and 3 and one seeker point at x 0. A count of 0 leaves that list empty.
    auto points = [&](int n, float z, std::vector<Transform*>& out) {
      for (int i = 0; i < n; ++i) {
        GameObject* p = GetWorld().CreateObject("P");
        p->transform->SetParent(go->transform);
        p->transform->SetPosition(Vector3(float(i) * 3, 0, z));
        out.push_back(p->transform);
      }
    };
    points(hiders, 0, map->randomHiderAvailablePositions);
    points(seekers, 40, map->randomSeekerAvailablePositions);
    return map;
  }

  // A bot of the roster placed at `position`, in its team's created and active lists.
  FakeBotMatch* AddBot(TeamNextBot team, Vector3 position) {
    const Prefab& t = team == TeamNextBot::Seeker ? roster->seekerTemplate : roster->hiderTemplate;
    // The cast is unchecked and relies on both templates carrying a FakeBotMatch; a test that
    // swaps in another template must keep that true.
    auto* bot = static_cast<FakeBotMatch*>(roster->CreateCharacter(t, position, Vector3(0.0f), 0));
    bot->CurrentTeam = team;
    (team == TeamNextBot::Seeker ? roster->createdSeekerBots : roster->createdHiderBots).push_back(bot);
    // Both lists are filled by hand because the bot is created directly here, not by the roster's
    // own spawning.
    roster->ActiveList(team).push_back(bot);
    return bot;
  }

  // The team is set before the roster receives the player, so it is already known when AddPlayer
  // runs.
  FakePlayerMatch* AddPlayer(TeamNextBot team, Vector3 position) {
    GameObject* go = GetWorld().CreateObject("Player");
    go->transform->SetPosition(position);
    auto* p = go->AddComponent<FakePlayerMatch>();
    p->CurrentTeam = team;
    roster->AddPlayer(p);
    return p;
  }

  // Turns a time into whole frames, rounding to the nearest: 2.5 seconds at 0.05 is 50 frames.
  // Without the added half, a quotient just below a whole number would lose a frame.
  void Seconds(float s, float dt = 0.05f) { Frames(static_cast<int>(s / dt + 0.5f), dt); }

  GamePlayControllerVesmar* controller = nullptr;
  GameCharactersControllerVesmar* roster = nullptr;
};
