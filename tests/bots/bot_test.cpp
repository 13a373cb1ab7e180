// Bot decisions on a real navigation mesh (a 160 m square floor), with the match controller,
// roster and player present as they are in a match.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <vector>

#include "characters/bots/BotHiderVesmar.h"
#include "characters/bots/BotMoverVesmar.h"
#include "characters/bots/BotSeekerVesmar.h"
#include "characters/bots/SeekerBossVesmar.h"
#include "characters/player/PlayerVesmar.h"
#include "match/controller/GamePlayControllerVesmar.h"
#include "match/roster/GameCharactersControllerVesmar.h"
#include "platform/navigation_components.h"
#include "platform/preferences.h"
#include "platform/random.h"
#include "platform/time.h"
#include "progression/data/CharacterDataVesmar.h"
#include "progression/data/DailyQuestDataVesmar.h"
#include "progression/data/WeaponDataVesmar.h"
#include "platform/resources.h"
#include "tests/core/test_world.h"

namespace {

// Builds a floor, a roster, a player and a controller for each test, then lets the tests place
// bots and either step frames or call the bots' methods directly. The bots find each other through
// SetNearestOpponent or through roster lists that a test fills by hand, so each situation is set
// up exactly. Several tests count frames at 60 to the second and check just before and just after
// a time limit. Fields such as numAttack, target and nextTimeChangeDest are read and written
// directly to see or force a decision.
class BotTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    SetPreferences(CreateMemoryPreferences());
    // A fixed seed makes the drawn delays and wander points repeat from run to run.
    Random::InitState(11);
    // The box is given by its centre and half sizes, so 80 means 160 m across, and the top face
    // lies at y = 0, where the bots are placed.
    auto result = NavMesh::Service().Build(NavInputFromBoxes({{{0, -0.25f, 0}, {}, {80, 0.25f, 80}}}));
    ASSERT_TRUE(result.success) << result.error;
    data.HP = 100;
    GameObject* rosterObject = GetWorld().CreateObject("Roster");
    roster = rosterObject->AddComponent<GameCharactersControllerVesmar>();
    GameObject* playerObject = GetWorld().CreateObject("Player");
    playerObject->transform->SetPosition({0, 0, 70});
    player = playerObject->AddComponent<PlayerVesmar>();
    GameObject* controllerObject = GetWorld().CreateObject("Controller");
    controller = controllerObject->AddComponent<GamePlayControllerVesmar>();
    controller->player = player;
    controller->charactersController = roster;
    SetPlayerTeam(TeamNextBot::Hider);
  }
  // The world goes first, so its objects are torn down while the in-memory preferences are still
  // in place.
  void TearDown() override {
    WorldTest::TearDown();
    SetPreferences(nullptr);
  }
  void SetPlayerTeam(TeamNextBot team) { player->CurrentTeam = team; }

  // Gives each bot its own agent and mover, but a pointer to the one shared data, so all have 100
  // HP. With start false the bot is left without StartPlay, either to stand still or to have
  // fields set before play begins.
  template <class T> T* MakeBot(Vector3 at, bool start = true) {
    GameObject* go = GetWorld().CreateObject("Bot");
    go->transform->SetPosition(at);
    go->AddComponent<NavMeshAgent>();
    go->AddComponent<BotMoverVesmar>();
    T* bot = go->AddComponent<T>();
    bot->SetData(&data, false, false);
    bot->ResetAllState(at, Vector3(0.0f));
    if (start) bot->StartPlay();
    return bot;
  }
  // A bot with no destination yields a point far off the floor, so a check that the destination
  // lies near a target fails instead of reading an empty value.
  static Vector3 Destination(BotVesmar* bot) {
    return bot->Mover()->navMeshAgent->Destination().value_or(Vector3(-999.0f));
  }

  CharacterDataVesmar data;
  GameCharactersControllerVesmar* roster = nullptr;
  PlayerVesmar* player = nullptr;
  GamePlayControllerVesmar* controller = nullptr;
};

TEST_F(BotTest, WanderingPicksANewDestinationEveryMinToMaxSeconds) {
  auto* bot = MakeBot<BotHiderVesmar>({0, 0, 0});
  bot->minTimeDelayChangeDestination = 2;
  bot->maxTimeDelayChangeDestination = 5;
  std::vector<double> changes;
  // A change in nextTimeChangeDest is taken as the sign that a new destination was picked, since
  // each pick draws a new time.
  float last = bot->nextTimeChangeDest;
  // 3600 frames make 60 s. With at most about 5 s between picks, at least 12 must turn up.
  for (int frame = 0; frame < 60 * 60; ++frame) {
    Frames(1);
    if (bot->nextTimeChangeDest != last) {
      changes.push_back(Time::GameTime());
      last = bot->nextTimeChangeDest;
    }
  }
  ASSERT_GE(changes.size(), 12u);
  double shortest = 1e9, longest = 0;
  for (size_t i = 1; i < changes.size(); ++i) {
    shortest = std::min(shortest, changes[i] - changes[i - 1]);
    longest = std::max(longest, changes[i] - changes[i - 1]);
  }
  // Picks are only noticed on whole frames, so either bound may be off by one frame.
  EXPECT_GE(shortest, 2.0 - 1.0 / 60);
  EXPECT_LE(longest, 5.0 + 1.0 / 60);
  EXPECT_LT(shortest, 3.0);  // the delays are drawn, not fixed at an end
  EXPECT_GT(longest, 4.0);
}

TEST_F(BotTest, SeekerSeesStrictlyWithinItsRange) {
  struct Case {
    float distance;
    bool chases;
  };
  // 59.9 and 60 sit on either side of the limit, and 60 itself is already out of range. The
  // farthest hider stands at x = -40 + 75 = 35, still well on the floor.
  const Case cases[] = {{10, true}, {59.9f, true}, {60, false}, {75, false}};
  for (const Case& c : cases) {
    auto* seeker = MakeBot<BotSeekerVesmar>({-40, 0, 0});
    auto* hider = MakeBot<BotHiderVesmar>({-40 + c.distance, 0, 0});
    seeker->SetNearestOpponent(hider);
    // Called directly, with no frame in between, so both bots are still at the distance under
    // test.
    seeker->MakeDecision();
    EXPECT_EQ(seeker->target == hider->transform, c.chases) << c.distance;
    if (c.chases) {
      EXPECT_LT(glm::distance(Destination(seeker), hider->transform->Position()), 0.3f) << c.distance;
    }
    GetWorld().Destroy(seeker->gameObject);
    GetWorld().Destroy(hider->gameObject);
    Frames(1);
  }
}

// The hider 5 m away is the obvious prey, so picking the player, far beyond the usual 60 m, can
// only come from the override.
TEST_F(BotTest, ForcedHunterChasesTheVisiblePlayerAtAnyDistance) {
  auto* seeker = MakeBot<BotSeekerVesmar>({0, 0, -70});
  auto* hider = MakeBot<BotHiderVesmar>({0, 0, -65});
  seeker->SetNearestOpponent(hider);
  seeker->SetOverrideTargetPlayer(true);
  seeker->MakeDecision();
  EXPECT_EQ(seeker->NearestOpponent, player);
  EXPECT_EQ(seeker->target, player->transform);  // 140 m away
  EXPECT_TRUE(seeker->IsTargetingPlayer());

  player->IsVisible = false;
  // Makes the next change of destination due at once, so the decision does not wait for the wander
  // timer.
  seeker->nextTimeChangeDest = 0;
  seeker->MakeDecision();
  EXPECT_EQ(seeker->target, nullptr);
  EXPECT_FALSE(seeker->IsTargetingPlayer());
}

TEST_F(BotTest, SeekerHitOnABotResumesTheChaseButAHitOnThePlayerBringsAWander) {
  auto* seeker = MakeBot<BotSeekerVesmar>({0, 0, 60});
  auto* hider = MakeBot<BotHiderVesmar>({3, 0, 60});
  struct Case {
    const char* name;
    CharacterVesmar* victim;
    int numAttack;
  };
  const Case cases[] = {{"bot", hider, 0}, {"player", player, 1}};
  for (const Case& c : cases) {
    seeker->numAttack = 0;
    seeker->SetNearestOpponent(c.victim);
    // The attack's start, hit and end are called by hand in the order an attack runs through them.
    seeker->StartAttack();
    seeker->OnAttackEvent();
    EXPECT_EQ(seeker->numAttack, c.numAttack) << c.name;
    seeker->OnEndAttackEvent();
    // Cleared so that a target seen after the next frame must come from a fresh decision, not from
    // before the attack.
    seeker->target = nullptr;
    Frames(1);
    EXPECT_EQ(seeker->target != nullptr, c.numAttack == 0) << c.name;
  }
  // After the hit on the player: 1.5 s of wandering, then the hunt resumes.
  Frames(80);
  EXPECT_EQ(seeker->target, nullptr);
  // The frame in the loop plus 80 make 81 frames, or 1.35 s, still inside the wander. These 15
  // bring it to 96 frames, or 1.6 s, just past its end.
  Frames(15);
  EXPECT_EQ(seeker->numAttack, 0);
  EXPECT_EQ(seeker->target, player->transform);
}

TEST_F(BotTest, LosingSeekersDieInPlaceAndStayCounted) {
  auto* a = MakeBot<BotSeekerVesmar>({10, 0, 10});
  auto* b = MakeBot<BotSeekerVesmar>({-10, 0, 10});
  // Set by hand so that the roster holds exactly these two seekers.
  roster->ActiveList(TeamNextBot::Seeker) = {a, b};
  int events = 0;
  auto sub = GameCharactersControllerVesmar::UpdateCharacterNum.Add(
      [&](CharacterVesmar*, TeamNextBot, int) { ++events; });
  // Half a second of play gets the seekers moving, so that standing still afterwards means
  // something.
  Frames(30);
  Vector3 at = a->transform->Position();
  roster->FinishGame(TeamNextBot::Hider);
  // The event is static and the listener refers to a local counter, so it must be removed before
  // the test returns.
  GameCharactersControllerVesmar::UpdateCharacterNum.Remove(sub);
  EXPECT_FALSE(a->IsAlive());
  EXPECT_FALSE(b->IsAlive());
  EXPECT_EQ(roster->ActivingSeekers().size(), 2u);
  EXPECT_EQ(events, 0);
  Frames(30);
  // At a speed of 8, a seeker that kept walking would cover about 4 m in these 30 frames, far more
  // than 5 cm.
  EXPECT_LT(glm::distance(a->transform->Position(), at), 0.05f);
}

TEST_F(BotTest, RunSpeedsFollowTheModeAndThePlayersTeam) {
  struct Case {
    const char* name;
    bool seeker;
    GameplayModeNextbot mode;
    TeamNextBot playerTeam;
    float speed;
  };
  const Case cases[] = {
      {"seeker, sandbox", true, GameplayModeNextbot::Sandbox, TeamNextBot::Hider, 14},
      {"seeker, normal", true, GameplayModeNextbot::Normal, TeamNextBot::Hider, 8},
      {"hider, player hider", false, GameplayModeNextbot::Normal, TeamNextBot::Hider, 10},
      {"hider, player seeker", false, GameplayModeNextbot::Normal, TeamNextBot::Seeker, 8},
  };
  for (const Case& c : cases) {
    // Mode and team are set before the bot is made, so they already hold when it starts to play.
    controller->curGameplayMode = c.mode;
    SetPlayerTeam(c.playerTeam);
    BotVesmar* bot = c.seeker ? static_cast<BotVesmar*>(MakeBot<BotSeekerVesmar>({0, 0, 0}))
                              : static_cast<BotVesmar*>(MakeBot<BotHiderVesmar>({0, 0, 0}));
    Frames(1);
    NavMeshAgent* agent = bot->Mover()->navMeshAgent;
    EXPECT_FLOAT_EQ(agent->speed, c.speed) << c.name;
    // The speed is checked twice because the component's field and the mesh service's own record
    // of the agent are separate; a change to the field alone would not alter how the agent is
    // moved.
    EXPECT_FLOAT_EQ(NavMesh::Service().GetParams(agent->Id()).speed, c.speed) << c.name;
    GetWorld().Destroy(bot->gameObject);
  }
}

TEST_F(BotTest, KnockedBackBotMakesNoDecisionsForTwoSeconds) {
  auto* seeker = MakeBot<BotSeekerVesmar>({0, 0, 40});
  auto* hider = MakeBot<BotHiderVesmar>({4, 0, 40});
  seeker->SetNearestOpponent(hider);
  seeker->KnockBack(hider);
  EXPECT_TRUE(seeker->isKnockingBack);
  Vector3 at = seeker->transform->Position();
  // 115 frames are 1.92 s, just short of the two seconds; the 10 that follow reach 2.08 s. Until
  // then the seeker ignores a hider only 4 m away and stays where it is.
  Frames(115);
  EXPECT_TRUE(seeker->isKnockingBack);
  EXPECT_EQ(seeker->target, nullptr);
  EXPECT_LT(glm::distance(seeker->transform->Position(), at), 1e-3f);
  Frames(10);
  EXPECT_FALSE(seeker->isKnockingBack);
  EXPECT_EQ(seeker->target, hider->transform);
  EXPECT_FLOAT_EQ(seeker->Mover()->navMeshAgent->speed, BotSeekerVesmar::NORMAL_SPEED);
}

// A chase cut off (a pause stops the walk where the seeker stands, a knock-back sends it off)
// goes on toward a quarry that stood still meanwhile.
TEST_F(BotTest, AnInterruptedChaseGoesOnTowardAQuarryThatStoodStill) {
  struct Case {
    const char* name;
    void (*interrupt)(BotSeekerVesmar*, BotHiderVesmar*);
    // Frames to wait before the bot can act again. For the knock-back, 130 is a little over its
    // two seconds, or 120 frames.
    int framesUntilFree;
  };
  const Case cases[] = {
      {"pause", [](BotSeekerVesmar* s, BotHiderVesmar*) { s->OnPause(); }, 0},
      {"knock-back", [](BotSeekerVesmar* s, BotHiderVesmar* h) { s->KnockBack(h); }, 130},
  };
  for (const Case& c : cases) {
    auto* seeker = MakeBot<BotSeekerVesmar>({0, 0, -40});
    auto* hider = MakeBot<BotHiderVesmar>({0, 0, -10}, false);  // not playing: it stands still
    seeker->SetNearestOpponent(hider);
    Frames(30);
    // The chase must be under way first, or there would be nothing to interrupt.
    ASSERT_EQ(seeker->target, hider->transform) << c.name;
    c.interrupt(seeker, hider);
    Frames(c.framesUntilFree + 30);
    seeker->OnUnPause();
    // Measured after the interruption, so only ground gained by the resumed chase counts. Two
    // seconds at a speed of 8 allow up to 16 m, and more than 5 m is asked for.
    const float before = glm::distance(seeker->transform->Position(), hider->transform->Position());
    Frames(120);
    // The hider's position never changed, so a seeker that set a new destination only when its
    // quarry moved would fail here.
    EXPECT_LT(glm::distance(Destination(seeker), hider->transform->Position()), 0.3f) << c.name;
    EXPECT_LT(glm::distance(seeker->transform->Position(), hider->transform->Position()), before - 5) << c.name;
    GetWorld().Destroy(seeker->gameObject);
    GetWorld().Destroy(hider->gameObject);
    Frames(1);
  }
}

TEST_F(BotTest, KilledBotKeepsItsBodyFiveRealSecondsUnlessRevived) {
  for (bool revive : {false, true}) {
    auto* hider = MakeBot<BotHiderVesmar>({0, 0, 0});
    hider->OnSpawn();  // in use, as the pool hands it out
    Time::SetTimeScale(0.25f);  // the body's wait ignores the time scale
    // 500 damage against 100 HP: health stops at 0 and does not go negative.
    hider->BeAttacked(nullptr, 500, AttackTypeVesmar::Kill);
    EXPECT_FALSE(hider->IsAlive());
    EXPECT_EQ(hider->curHP, 0);
    // 295 frames are 4.92 real seconds but only 1.23 scaled ones. The 10 later frames pass five
    // real seconds, so a wait on scaled time would still be running at the last checks.
    Frames(295);
    // IsAvailable stays true while the body lies there and turns false when the wait ends. A
    // revival just before that moment must stop the wait from taking the bot away.
    EXPECT_TRUE(hider->IsAvailable()) << revive;
    if (revive) hider->Revive();
    Frames(10);
    // The time scale is global, so it is put back before the next round or test.
    Time::SetTimeScale(1);
    EXPECT_EQ(hider->IsAvailable(), revive) << revive;
    EXPECT_EQ(hider->IsAlive(), revive) << revive;
    GetWorld().Destroy(hider->gameObject);
    Frames(1);
  }
}

TEST_F(BotTest, HiderFiresNoMoreOftenThanItsWeaponsCooldown) {
  struct Case {
    bool melee;
    float cooldown;
  };
  // Melee weapons have a cooldown of 3 s, others 1 s, so ten seconds leave room for at least two
  // attacks of either kind.
  for (const Case& c : {Case{true, 3}, Case{false, 1}}) {
    WeaponDataVesmar weapon;
    weapon.IsMeele = c.melee;
    auto* hider = MakeBot<BotHiderVesmar>({0, 0, 0});
    hider->curWeaponData = &weapon;
    std::vector<double> starts;
    for (int frame = 0; frame < 60 * 10; ++frame) {
      // Asked on every frame, and each attack is finished at once, so only the cooldown can hold
      // the next one back.
      hider->OnHitAttackableObject();
      if (hider->isAttacking) {
        starts.push_back(Time::GameTime());
        hider->OnAttackEvent();
        hider->OnEndAttackEvent();
      }
      Frames(1);
    }
    ASSERT_GE(starts.size(), 2u) << c.melee;
    for (size_t i = 1; i < starts.size(); ++i)
      EXPECT_GE(starts[i] - starts[i - 1], c.cooldown - 1e-4) << c.melee;
    // Guards the other side: the second attack must also come promptly, for melee within about
    // 3.03 s.
    EXPECT_LE(starts[1] - starts[0], c.cooldown + 2.0 / 60) << c.melee;
    // The hider points at a weapon local to this round, so it is destroyed before that weapon goes
    // out of scope.
    GetWorld().Destroy(hider->gameObject);
    Frames(1);
  }
}

TEST_F(BotTest, HiderNumAttackAfterAShotDependsOnWhoItFaces) {
  // Puts the player on the other side, so that it counts as an opponent of the hider.
  SetPlayerTeam(TeamNextBot::Seeker);
  auto* hider = MakeBot<BotHiderVesmar>({0, 0, 0});
  auto* seeker = MakeBot<BotSeekerVesmar>({0, 0, 5});
  struct Case {
    CharacterVesmar* opponent;
    int afterTwo;
  };
  // Against a seeker bot the count goes 1, then back to 0; against the player it goes 1, then 2.
  for (const Case& c : {Case{seeker, 0}, Case{player, 2}}) {
    hider->numAttack = 0;
    hider->SetNearestOpponent(c.opponent);
    hider->OnAttackEvent();
    EXPECT_EQ(hider->numAttack, 1);  // one shot always brings the after-attack wander
    hider->OnAttackEvent();
    EXPECT_EQ(hider->numAttack, c.afterTwo);
  }
}

TEST_F(BotTest, HiderKilledWithoutAKillerLeavesTheRoster) {
  auto* a = MakeBot<BotHiderVesmar>({5, 0, 0});
  auto* b = MakeBot<BotHiderVesmar>({-5, 0, 0});
  roster->ActiveList(TeamNextBot::Hider) = {a, b};
  a->BeKilled(nullptr);
  EXPECT_EQ(roster->ActivingHiders(), (std::vector<CharacterVesmar*>{b}));
  // With a gone, b is the only hider left and must be marked as the last.
  EXPECT_TRUE(b->IsLastCharacterInTeam);
  a->BeKilled(nullptr);  // a second death changes nothing
  EXPECT_EQ(roster->ActivingHiders().size(), 1u);
}

TEST_F(BotTest, FleeingHiderRunsToWhereTheSeekerNeedsTheLongestWalk) {
  auto* hider = MakeBot<BotHiderVesmar>({0, 0, 74});  // 5.5 m from the mesh's north edge
  auto* seeker = MakeBot<BotSeekerVesmar>({0, 0, 66});
  hider->rangeAvoid = 12;
  hider->numOfRay = 4;
  hider->SetNearestOpponent(seeker);
  auto points = hider->GetListPointsCanMove();
  // Four rays give 2 * 4 + 1 = 9 points, the first of them straight away from the seeker. Uncut,
  // that one would lie 12 m on at z = 86, past the edge.
  ASSERT_EQ(points.size(), 9u);
  // Straight away is cut short at the edge, 0.5 m back from it.
  EXPECT_NEAR(points[0].Position.z, 79.5f - 0.5f, 0.3f);
  EXPECT_NEAR(points[0].Position.x, 0.0f, 0.05f);
  Vector3 best = hider->GetBestPosition(points);
  // Compared by walking distance over the mesh, not in a straight line, since that is what the
  // seeker has to cover.
  float bestWalk = NavMesh::CalculatePath(seeker->transform->Position(), best).Length();
  for (const auto& p : points)
    EXPECT_LE(NavMesh::CalculatePath(seeker->transform->Position(), p.Position).Length(), bestWalk + 1e-3f);
  // A seeker in range makes the hider flee rather than wander.
  hider->MakeDecision();
  EXPECT_GT(glm::distance(Destination(hider), seeker->transform->Position()), 9.0f);
}

TEST_F(BotTest, BossReportsItsHealthAndOnlyThePlayersKillCountsForTheQuest) {
  std::vector<std::pair<int, int>> reports;
  // The callback is static and writes to a local list, so it is cleared at the end of the test.
  SeekerBossVesmar::UpdateBossHP = [&](int32_t cur, int32_t total) { reports.push_back({cur, total}); };
  DailyQuestDataVesmar quest;
  quest.ID = "kill_boss";
  quest.TotalProgress = 5;
  // The quest is shared by both rounds, so the kill without the player comes first and must leave
  // progress at 0.
  for (bool byPlayer : {false, true}) {
    reports.clear();
    // Created without starting, so the quest is in place before StartPlay, which also sends the
    // first health report.
    auto* boss = MakeBot<SeekerBossVesmar>({0, 0, 0}, false);
    boss->killQuest = &quest;
    boss->StartPlay();
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back(), std::make_pair(100, 100));
    boss->BeAttacked(nullptr, 30, AttackTypeVesmar::Kill);
    EXPECT_EQ(reports.back(), std::make_pair(70, 100));
    // 80 damage on the remaining 70 HP is reported as 0, not -10.
    boss->BeAttacked(byPlayer ? static_cast<CharacterVesmar*>(player) : nullptr, 80, AttackTypeVesmar::Kill);
    EXPECT_EQ(reports.back(), std::make_pair(0, 100));
    EXPECT_EQ(quest.GetProgress(), byPlayer ? 1 : 0);
  }
  SeekerBossVesmar::UpdateBossHP = nullptr;
}

}  // namespace

namespace {

// The authored bot templates load and wire their parts.
class BotTemplateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetWorld();
    Resources::SetRoot(HIDEOUT_RESOURCES_DIR);
    // Dropping cached resources makes the templates load from the root just set, whatever ran
    // before.
    Resources::ClearCache();
  }
  void TearDown() override { ResetWorld(); }
};

TEST_F(BotTemplateTest, EveryBotTemplateHasItsPartsWired) {
  struct Case {
    const char* path;
    int layer;
  };
  const Case cases[] = {{"Templates/Bots/BotSeeker", LayerConstantsVesmar::SEEKER_LAYER},
                        {"Templates/Bots/SeekerBoss", LayerConstantsVesmar::SEEKER_LAYER},
                        {"Templates/Bots/BotHider", LayerConstantsVesmar::HIDER_LAYER}};
  for (const Case& c : cases) {
    GameObject* go = GetWorld().Instantiate(Prefab{c.path});
    ASSERT_NE(go, nullptr) << c.path;
    // Looked up by the base type, so one table serves every kind of bot; the parts specific to a
    // kind are checked by the casts below.
    auto* bot = go->GetComponent<BotVesmar>();
    ASSERT_NE(bot, nullptr) << c.path;
    EXPECT_EQ(go->layer, c.layer) << c.path;
    EXPECT_TRUE(go->CompareTag(TagNamesVesmar::Attackable)) << c.path;
    EXPECT_NE(bot->Mover(), nullptr) << c.path;
    EXPECT_NE(bot->Mover()->navMeshAgent, nullptr) << c.path;
    EXPECT_NE(bot->healthBar, nullptr) << c.path;
    EXPECT_NE(bot->miniMapIcon, nullptr) << c.path;
    EXPECT_NE(bot->mainCollider, nullptr) << c.path;
    // Strictly less, so that the wander delay has a real range to be drawn from.
    EXPECT_LT(bot->minTimeDelayChangeDestination, bot->maxTimeDelayChangeDestination) << c.path;
    if (auto* seeker = dynamic_cast<BotSeekerVesmar*>(bot)) {
      EXPECT_NE(seeker->targetSFXPlayer, nullptr) << c.path;
    }
    if (auto* hider = dynamic_cast<BotHiderVesmar*>(bot)) {
      EXPECT_NE(hider->botName, nullptr) << c.path;
    }
  }
}

}  // namespace
