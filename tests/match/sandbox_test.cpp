#include <algorithm>

#include "platform/time.h"
#include "progression/store/DataManagerVesmar.h"
#include "tests/match/match_fixture.h"

namespace {

class Sandbox : public MatchTest {
 protected:
  void SetUp() override {
    MatchTest::SetUp();
    store = MakeStore(false);
    store->SetSandboxTutorialStep(2);
    controller->curGameplayMode = GameplayModeNextbot::Sandbox;
    controller->StartPlay();
  }
  void TearDown() override {
    Time::SetTimeScale(1);
    MatchTest::TearDown();
  }
  FakeBotMatch* Preview() const { return static_cast<FakeBotMatch*>(controller->curSpawnBot); }
  BotVesmar* Place(Vector3 at) {
    controller->OnSandboxTargetGround(at);
    EXPECT_TRUE(controller->SpawnSandboxBot());
    return roster->createdSeekerBots.back();
  }
  DataManagerVesmar* store = nullptr;
};

TEST_F(Sandbox, AimingShowsHidesAndSelects) {
  controller->OnSandboxTargetGround(Vector3(3, 0, 4));
  ASSERT_NE(Preview(), nullptr);
  EXPECT_TRUE(Preview()->gameObject->ActiveSelf());
  EXPECT_EQ(Preview()->transform->Position(), Vector3(3, 0, 4));
  EXPECT_TRUE(roster->activingSeekers.empty()) << "a preview joins no list";

  controller->OnSandboxTargetGround(Vector3(0, -999, 0));  // the sky
  EXPECT_FALSE(Preview()->gameObject->ActiveSelf());
  EXPECT_FALSE(controller->SpawnSandboxBot()) << "nothing to place while the preview is hidden";

  BotVesmar* placed = Place(Vector3(1, 0, 1));
  controller->OnSandboxTargetBot(placed);
  EXPECT_EQ(controller->curTargetBot, placed);
  EXPECT_FALSE(Preview()->gameObject->ActiveSelf());
  controller->OnSandboxTargetGround(Vector3(2, 0, 2));
  EXPECT_EQ(controller->curTargetBot, nullptr);
}

TEST_F(Sandbox, PlaceThreeDeleteOneStartAndWinTheFightBackToPlacing) {
  std::vector<int> counts;
  auto sub = GameCharactersControllerVesmar::UpdateCharacterNum.Add(
      [&](CharacterVesmar*, TeamNextBot, int delta) { counts.push_back(delta); });
  int cleared = 0;
  controller->OnKillAllSandboxMode.Add([&] { ++cleared; });
  EXPECT_FALSE(controller->StartPlaySandboxMode()) << "no seeker placed yet";
  BotVesmar* first = Place(Vector3(1, 0, 1));
  Place(Vector3(2, 0, 1));
  Place(Vector3(3, 0, 1));
  controller->OnSandboxTargetBot(first);
  controller->DeleteSandboxBot();
  controller->DeleteSandboxBot();  // no selection left: nothing
  EXPECT_EQ(counts, (std::vector<int>{1, 1, 1, -1}));
  ASSERT_EQ(roster->activingSeekers.size(), 2u);

  ASSERT_TRUE(controller->StartPlaySandboxMode());
  EXPECT_EQ(controller->curSpawnBot, nullptr) << "the preview goes back to the pool";
  for (CharacterVesmar* c : roster->activingSeekers) {
    auto* bot = static_cast<FakeBotMatch*>(c);
    EXPECT_TRUE(bot->isOverrideTargetPlayer);
    EXPECT_EQ(bot->started, 1);
  }
  std::vector<CharacterVesmar*> fighters = roster->activingSeekers;
  for (CharacterVesmar* c : fighters) roster->RemoveCharacter(c, TeamNextBot::Seeker);
  EXPECT_EQ(cleared, 1);
  EXPECT_TRUE(controller->IsPlaying()) << "a won fight starts the placing again";
  EXPECT_TRUE(roster->createdSeekerBots.empty());
  GameCharactersControllerVesmar::UpdateCharacterNum.Remove(sub);
}

TEST_F(Sandbox, TheFirstAimFreezesTimeUntilTheFirstPlacement) {
  store->SetSandboxTutorialStep(0);
  std::vector<int> pages;
  controller->TurnOnSandboxTutorial.Add([&](int step) { pages.push_back(step); });
  controller->OnSandboxTargetGround(Vector3(1, 0, 1));
  EXPECT_EQ(Time::TimeScale(), 0);
  EXPECT_EQ(store->SandboxTutorialStep(), 1);
  controller->OnSandboxTargetGround(Vector3(2, 0, 1));
  EXPECT_EQ(pages, std::vector<int>{0});
  EXPECT_TRUE(controller->SpawnSandboxBot());
  EXPECT_EQ(Time::TimeScale(), 1);
}

TEST_F(Sandbox, ALookChosenWithoutAPreviewStandsAtTheOrigin) {
  controller->OnSandboxModeChangeSeekerSpawn(nullptr);
  ASSERT_NE(Preview(), nullptr);
  EXPECT_EQ(Preview()->transform->Position(), Vector3(0.0f));
  controller->OnSandboxTargetGround(Vector3(5, 0, 5));
  controller->OnSandboxModeChangeSeekerSpawn(nullptr);
  EXPECT_EQ(Preview()->transform->Position(), Vector3(5, 0, 5)) << "a new look takes the old preview's place";
}

}  // namespace
