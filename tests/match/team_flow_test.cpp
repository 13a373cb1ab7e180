// The screens around a match on the real main scene and content: a Seeker match chosen on the
// team screen (through its rewarded video), the pause screen that holds the match still and
// lets go of it, HOME from the pause screen, and the bonus-match offer on the way home.
#include <chrono>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "characters/player/PlayerVesmar.h"
#include "match/controller/GamePlayControllerVesmar.h"
#include "match/gui/GamePlayGUIVesmar.h"
#include "match/map/MapVesmar.h"
#include "match/roster/GameCharactersControllerVesmar.h"
#include "platform/ads.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "platform/input_access.h"
#include "platform/log.h"
#include "platform/preferences.h"
#include "platform/random.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/scene_loading.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "progression/data/CharacterDataVesmar.h"
#include "progression/data/ListDataVesmar.h"
#include "progression/data/MapDataVesmar.h"
#include "progression/store/DataManagerVesmar.h"
#include "runtime/audio/AudioManager.h"
#include "screens/framework/GUIController.h"
#include "screens/select/NextBotGUIVesmar.h"
#include "screens/select/SelectTeamGUIVesmar.h"
#include "screens/select/SelectTeamItemControllerVesmar.h"
#include "screens/settings/SettingGUIVesmar.h"
#include "services/AdManager.h"

namespace {

// Loads the main scene with in-memory preferences, house ads and a fixed random seed, waits for
// the data and the background map, and then lets a test press the real screens' buttons. Log lines
// at error level are gathered on the side, and the tests require that there are none at the end.
class TeamFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    // World, clock, resource cache, preferences and ad network are shared by the process, so they
    // are put into a known state before the scene loads.
    ResetWorld();
    Time::Reset();
    Resources::SetRoot(HIDEOUT_RESOURCES_DIR);
    Resources::ClearCache();
    SetPreferences(CreateMemoryPreferences());
    SetAdNetwork(CreateHouseAdNetwork(HouseAdSettings{}));
    Random::InitState(5);
    // Installed before the scene loads, so errors raised while loading are kept too. The sink
    // holds this, which is why TearDown removes it first.
    Log::SetSink([this](LogLevel level, const std::string& line) {
      if (level == LogLevel::Error) errors.push_back(line);
    });
    ASSERT_TRUE(SceneManager::LoadScene(0));
    match = GamePlayControllerVesmar::Ins();
    store = DataManagerVesmar::Ins();
    ASSERT_TRUE(match && store);
    ASSERT_TRUE(Until([&] { return store->IsDataLoaded; }, 30));
    store->SetIsTutorial(false);
    background = store->GetListMapData()->Datas[1];
    ASSERT_TRUE(Until([&] { return MapOpen(background); }, 30));
  }
  void TearDown() override {
    Log::SetSink(nullptr);
    // The pause test holds the time scale at 0; if it stops there, the next test must not inherit
    // that.
    Time::SetTimeScale(1);
    ResetWorld();
    SetPreferences(nullptr);
    SetAdNetwork(nullptr);
  }
  // Steps frames until `done`; a full-screen ad that can be closed is closed as a person would
  // (a rewarded video once it has run to its end).
  bool Until(const std::function<bool()>& done, float seconds) {
    // Works in game time at 60 frames a second: 30 seconds are at most 1800 steps. done is asked
    // before each step and once more after the last. The short sleep on every fourth frame gives
    // worker threads real time to finish loading.
    for (int i = 0; i < int(seconds * 60); ++i) {
      if (done()) return true;
      CloseAd();
      GetWorld().Step(1.0f / 60);
      if (i % 4 == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return done();
  }
  // Takes seconds, not a number of frames: 0.5 is 30 steps. The condition is never true, so the
  // whole time is run, with ads closed on the way.
  void Frames(float seconds) { Until([] { return false; }, seconds); }
  // A screen not in the list gives nullptr, which IsOpen reads as closed.
  BaseGUI* Screen(const char* name) {
    GUIController* gui = GUIController::Ins();
    auto it = gui->listGuis.find(name);
    return it == gui->listGuis.end() ? nullptr : it->second;
  }
  bool IsOpen(const char* name) {
    BaseGUI* s = Screen(name);
    return s && s->isOpenning;
  }
  // The current data and the scene of the map object must agree, so a map object from the previous
  // scene does not count.
  bool MapOpen(const MapDataVesmar* map) {
    return match->CurrentMap() && match->CurrentMapData() == map &&
           match->CurrentMap()->gameObject->SceneIndex() == map->SceneId;
  }
  Button* ButtonAt(BaseGUI* screen, const char* path) {
    Transform* t = screen ? screen->transform->Find(path) : nullptr;
    return t ? t->gameObject->GetComponent<Button>() : nullptr;
  }
  static void CloseAd() {
    std::optional<ShownAdState> ad = AdNetwork().ShownAd();
    // A rewarded video is left running until its reward is earned, because closing it sooner would
    // bring no reward and the choice waiting on it would not go through.
    if (!ad || !ad->closable || (ad->format == AdFormat::Rewarded && !ad->rewardEarned)) return;
    GameObject* view = GetWorld().Find("HouseAd");
    Transform* close = view ? view->transform->Find("Card/CloseButton") : nullptr;
    if (Button* b = close ? close->gameObject->GetComponent<Button>() : nullptr) b->Press();
  }
  // A video comes up and is watched to its end.
  bool WatchVideo() {
    // Two waits: up to 3 seconds for the ad to appear, then up to 20 for it to go. Until closes it
    // on its own frames, so nothing is pressed here.
    if (!Until([] { return AdNetwork().ShownAd().has_value(); }, 3)) return false;
    return Until([] { return !AdNetwork().ShownAd().has_value(); }, 20);
  }
  bool VideoReady() {
    // Also waits for a clear screen: WatchVideo would take an ad still showing for the new one.
    return Until([] {
      return AdManager::Ins() && AdManager::Ins()->IsRewardVideoAvailable() && !AdNetwork().ShownAd().has_value();
    }, 20);
  }
  // 99 stands for an unknown parameter and fails both kinds of check, below -100 and close to 0.
  float Mixer(const char* parameter) { return Audio().MixerParameter(parameter).value_or(99.0f); }

  GamePlayControllerVesmar* match = nullptr;
  DataManagerVesmar* store = nullptr;
  MapDataVesmar* background = nullptr;
  std::vector<std::string> errors;
};

TEST_F(TeamFlow, ASeekerChosenOnTheTeamScreenPlaysAsThatSeeker) {
  MapDataVesmar* map = store->GetListMapData()->Datas[2];
  // Set before LoadLevel; without it the load goes straight into a Hider match, as in the pause
  // test.
  match->chooseRoleOnLoad = true;
  match->LoadLevel(map, false, false);
  ASSERT_TRUE(Until([&] { return IsOpen("SelectTeamGUI"); }, 60)) << "the map loads into the team screen";
  EXPECT_FALSE(IsOpen("ShowRoleGUI")) << "no role before one is chosen";
  auto* team = dynamic_cast<SelectTeamGUIVesmar*>(Screen("SelectTeamGUI"));
  ASSERT_NE(team, nullptr);
  ASSERT_EQ(team->items.size(), 8u);
  // The grid reads Hider, Seeker, ... with the melee weapon as the last Hider; four distinct seekers.
  std::set<int32_t> seekers;
  // The place is the card's position among its siblings, which may differ from its index in items.
  // Even places 0 to 6 are Hiders and odd places 1 to 7 Seekers, four of each.
  for (SelectTeamItemControllerVesmar* card : team->items) {
    int place = 0;
    while (card->transform->Parent()->GetChild(place) != card->transform) ++place;
    EXPECT_EQ(card->team, place % 2 == 0 ? TeamNextBot::Hider : TeamNextBot::Seeker) << "place " << place;
    if (card->team == TeamNextBot::Seeker) seekers.insert(card->characterId);
  }
  EXPECT_EQ(seekers.size(), 4u);
  EXPECT_EQ(team->randomRoleParent->LocalScale().x, 0.0f) << "the free button waits";
  team->randomRoleButton->Press();
  Frames(0.1f);
  EXPECT_TRUE(IsOpen("SelectTeamGUI")) << "a hidden button is not a choice";

  SelectTeamItemControllerVesmar* chosen = nullptr;
  // No break, so the last Seeker card in items is taken.
  for (SelectTeamItemControllerVesmar* card : team->items)
    if (card->team == TeamNextBot::Seeker) chosen = card;
  ASSERT_TRUE(VideoReady());
  chosen->button->Press();
  ASSERT_TRUE(WatchVideo());
  ASSERT_TRUE(Until([&] { return IsOpen("ShowRoleGUI"); }, 5)) << "the role reveal introduces the match";
  EXPECT_FALSE(IsOpen("SelectTeamGUI"));
  ASSERT_TRUE(Until([&] { return match->IsPlaying(); }, 5));
  PlayerVesmar* player = match->CurrentPlayer();
  EXPECT_EQ(player->CurrentTeam, TeamNextBot::Seeker);
  // The same data object, not an equal one: the card's id must lead to the entry the player was
  // given.
  EXPECT_EQ(player->CurrentData(), store->GetSeekerCharacterData(chosen->characterId));
  EXPECT_FALSE(match->CharactersController()->ActivingHiders().empty());
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(TeamFlow, PauseHoldsTheMatchStillResumeGoesOnAndHomeLeaves) {
  MapDataVesmar* map = store->GetListMapData()->Datas[2];
  match->LoadLevel(map, false, false);
  ASSERT_TRUE(Until([&] { return match->IsPlaying(); }, 60)) << "play goes straight to a Hider match";
  EXPECT_EQ(match->CurrentPlayer()->CurrentTeam, TeamNextBot::Hider);
  Frames(1);
  auto* hud = dynamic_cast<GamePlayGUIVesmar*>(Screen("GamePlayGUI"));
  ASSERT_TRUE(hud && hud->pauseButton);
  hud->pauseButton->Press();
  auto* pause = dynamic_cast<SettingGUIVesmar*>(Screen("SettingGUI"));
  ASSERT_TRUE(pause && pause->IsPause());
  EXPECT_EQ(Time::TimeScale(), 0.0f);
  EXPECT_LT(Mixer(AUDIO_PARAM_SFX), -100.0f) << "effects silent";
  EXPECT_LT(Mixer(AUDIO_PARAM_MUSIC), -100.0f) << "music silent";
  EXPECT_EQ(pause->settingText->text, "PAUSE");
  size_t rowsShown = 0;
  for (Text* row : pause->missionTexts) rowsShown += row && row->gameObject->ActiveSelf();
  ASSERT_FALSE(map->Missions.empty());
  // As many rows as there are missions, up to the rows the screen has; spare rows stay hidden.
  EXPECT_EQ(rowsShown, std::min(map->Missions.size(), pause->missionTexts.size()));
  EXPECT_NE(pause->missionTexts[0]->text.find(SettingGUIVesmar::MissionText(map->Missions[0], store->GetMapMissionNum(map, 0))),
            std::string::npos)
      << pause->missionTexts[0]->text;

  std::vector<CharacterVesmar*> seekers = match->CharactersController()->ActivingSeekers();
  ASSERT_FALSE(seekers.empty());
  // Positions are compared exactly, without a tolerance, so even a small drift over the 2 seconds,
  // 120 steps, shows.
  std::vector<Vector3> before;
  for (CharacterVesmar* s : seekers) before.push_back(s->transform->Position());
  const int clock = match->gameplayTime;
  Frames(2);
  for (size_t i = 0; i < seekers.size(); ++i)
    EXPECT_EQ(seekers[i]->transform->Position(), before[i]) << "seeker " << i << " moved during the pause";
  EXPECT_EQ(match->gameplayTime, clock);

  ButtonAt(pause, "Content/Panel/PauseGroup/ReturnButton")->Press();
  Frames(0.5f);
  EXPECT_FALSE(pause->isOpenning);
  EXPECT_EQ(Time::TimeScale(), 1.0f);
  EXPECT_NEAR(Mixer(AUDIO_PARAM_SFX), 0.0f, 0.01f);
  EXPECT_NEAR(Mixer(AUDIO_PARAM_MUSIC), 0.0f, 0.01f);
  ASSERT_TRUE(match->IsPlaying());
  bool moved = false;
  // moved keeps its value once set. Positions are compared with those at the pause, so one seeker
  // leaving its place is enough.
  Until([&] {
    for (size_t i = 0; i < seekers.size(); ++i) moved = moved || seekers[i]->transform->Position() != before[i];
    return moved;
  }, 3);
  EXPECT_TRUE(moved) << "the seekers hunt again";

  // Esc pauses as the pause button does, and Esc again resumes.
  for (bool paused : {true, false}) {
    // Pressed for a single step: left on, the next step could read it as another press and undo
    // the pause.
    FrameInput().keyPressed[static_cast<size_t>(Key::Escape)] = true;
    GetWorld().Step(1.0f / 60);
    FrameInput().keyPressed[static_cast<size_t>(Key::Escape)] = false;
    // (Back from a pause a second time may first show an interstitial, closed when it allows.)
    EXPECT_TRUE(Until([&] { return pause->IsPause() == paused && !AdNetwork().ShownAd(); }, 8));
    EXPECT_EQ(Time::TimeScale(), paused ? 0.0f : 1.0f);
  }

  hud->pauseButton->Press();
  ASSERT_TRUE(pause->IsPause());
  ButtonAt(pause, "Content/Panel/PauseGroup/HomeButton")->Press();
  Frames(0.5f);
  EXPECT_FALSE(match->IsPlaying());
  EXPECT_FALSE(IsOpen("SettingGUI"));
  EXPECT_FALSE(IsOpen("GamePlayGUI"));
  EXPECT_TRUE(IsOpen("HomeGUI"));
  // Home was pressed with the time scale at 0, so leaving has to put it back.
  EXPECT_EQ(Time::TimeScale(), 1.0f);
  ASSERT_TRUE(Until([&] { return MapOpen(background); }, 30)) << "the background map again";
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(TeamFlow, TheBonusOfferGreetsEveryThirdReturnAndStartsANextBotMatch) {
  ASSERT_GT(match->bonusOfferEvery, 0);
  GUIController::Ins()->ShowGUI(GUINamesVesmar::Home);
  // Starts two short: with an offer every 3 returns the count is 1, the first QuitGame makes it 2
  // and the second 3, which brings the offer.
  match->matchesSinceBonusOffer = match->bonusOfferEvery - 2;
  match->QuitGame(false);  // not yet
  Frames(3);  // the background map is loaded again
  EXPECT_FALSE(IsOpen("NextBotGUI"));
  match->QuitGame(false);
  ASSERT_TRUE(Until([&] { return IsOpen("NextBotGUI"); }, 30)) << "the offer over the home screen";
  auto* offer = dynamic_cast<NextBotGUIVesmar*>(Screen("NextBotGUI"));
  ASSERT_NE(offer, nullptr);
  // The refusal button starts at scale 0, like the free button on the team screen.
  EXPECT_EQ(offer->noThanksButtonParent->LocalScale().x, 0.0f);
  ASSERT_TRUE(VideoReady());
  offer->playButton->Press();
  ASSERT_TRUE(WatchVideo());
  ASSERT_TRUE(Until([&] { return match->IsPlaying(); }, 5));
  EXPECT_EQ(match->PlayingMode(), GameModeNextBot::NextBot);
  EXPECT_EQ(match->CurrentPlayer()->CurrentTeam, TeamNextBot::Hider);
  EXPECT_FALSE(IsOpen("HomeGUI"));
  EXPECT_FALSE(IsOpen("NextBotGUI"));
  EXPECT_EQ(match->CurrentMapData(), background) << "played on the map behind the home screen";
  EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
