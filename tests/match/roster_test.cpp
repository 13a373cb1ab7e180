/*
 * Drives a match roster through creation, recycling, removal, player targeting, distance searches
 * and pausing, with fake bots and players supplied by the shared fixture. Creation tests hand
 * CreateCharacters a map and its data and then inspect the created and active lists; the others
 * place characters with AddBot and call the roster or the controller directly. Parameterised
 * suites run one body over a table of rows, so a new situation needs a new row with its expected
 * result. Much of what is checked depends on list order, which follows the order of creation.
 */
#include <algorithm>
#include <set>

#include "progression/store/DataManagerVesmar.h"
#include "tests/match/match_fixture.h"

namespace {

// ally and enemy are relative to the player's side: with 3 and 5, a Seeker player gets 3 seekers
// beside it and faces 5 hiders. The expected counts are bots alone; the player joins later.
struct CreationCase {
  const char* name;
  TeamNextBot playerTeam;
  bool tutorial;
  int ally, enemy;
  int hiderPoints, seekerPoints;
  int expectHiders, expectSeekers;
};

class RosterCreation : public MatchTest, public ::testing::WithParamInterface<CreationCase> {};

TEST_P(RosterCreation, CountsIndicesPointsAndLists) {
  const CreationCase& c = GetParam();
  // The tutorial flag reaches the roster through the store, so the store is made before the
  // characters.
  MakeStore(c.tutorial);

  MapVesmar* map = MakeMap(c.hiderPoints, c.seekerPoints);
  MapDataVesmar data;
  data.NumOfAlly = c.ally;
  data.NumOfEnemy = c.enemy;
  data.AllyOpenDoorChance = 1;
  data.EnemyOpenDoorChance = 0;
  roster->CreateCharacters(map, &data, c.playerTeam, GameModeNextBot::Normal);

  ASSERT_EQ(int(roster->createdHiderBots.size()), c.expectHiders);
  ASSERT_EQ(int(roster->createdSeekerBots.size()), c.expectSeekers);
  EXPECT_TRUE(std::equal(roster->activingHiders.begin(), roster->activingHiders.end(), roster->createdHiderBots.begin()));
  EXPECT_TRUE(std::equal(roster->activingSeekers.begin(), roster->activingSeekers.end(), roster->createdSeekerBots.begin()));

  auto check = [&](const std::vector<BotVesmar*>& bots, const std::vector<Transform*>& points, bool door) {
    // Points are told apart by x and z. The set drops duplicates, so it ends up smaller than the
    // bot list if two bots share a point.
    std::set<std::pair<float, float>> used;
    for (size_t i = 0; i < bots.size(); ++i) {
      EXPECT_EQ(bots[i]->CreateIndex(), int(i));
      // In the tutorial the bots carry the last-character flag from creation on, whatever their
      // index; elsewhere creation leaves it off.
      EXPECT_EQ(bots[i]->IsLastCharacterInTeam, c.tutorial);
      EXPECT_EQ(bots[i]->CanOpenDoor, door);
      EXPECT_EQ(bots[i]->transform->Parent(), roster->transform);
      Vector3 p = bots[i]->transform->Position();
      EXPECT_TRUE(std::any_of(points.begin(), points.end(), [&](Transform* t) { return t->Position() == p; }));
      used.insert({p.x, p.z});
    }
    EXPECT_EQ(used.size(), bots.size()) << "two bots on one spawn point";
  };
  // The player's team takes the ally chance (1: always), the other the enemy chance (0: never).
  check(roster->createdHiderBots, map->randomHiderAvailablePositions, c.playerTeam == TeamNextBot::Hider);
  check(roster->createdSeekerBots, map->randomSeekerAvailablePositions, c.playerTeam == TeamNextBot::Seeker);

  FakePlayerMatch* player = AddPlayer(c.playerTeam, Vector3(0.0f));
  auto& own = roster->ActiveList(c.playerTeam);
  int before = c.playerTeam == TeamNextBot::Hider ? c.expectHiders : c.expectSeekers;
  // Bots hold indices from 0 up, so the player joining after them takes the next one: 3 in the
  // HiderPlayer row, behind hiders 0, 1 and 2.
  EXPECT_EQ(player->CreateIndex(), before);
  EXPECT_EQ(own.back(), player);
}

// Tutorial asks for 3 and 5 but gets 2 and 4. FewerPointsThanBots asks for 4 hiders and 5 seekers
// and gets 2 and 3, one for each spawn point, because bots do not share points.
INSTANTIATE_TEST_SUITE_P(
    Teams, RosterCreation,
    ::testing::Values(CreationCase{"HiderPlayer", TeamNextBot::Hider, false, 3, 5, 6, 6, 3, 5},
                      CreationCase{"Tutorial", TeamNextBot::Hider, true, 3, 5, 6, 6, 2, 4},
                      CreationCase{"SeekerPlayer", TeamNextBot::Seeker, false, 3, 5, 6, 6, 5, 3},
                      CreationCase{"FewerPointsThanBots", TeamNextBot::Hider, false, 4, 5, 2, 3, 2, 3}),
    [](const auto& info) { return std::string(info.param.name); });

struct BossCase {
  const char* name;
  TeamNextBot playerTeam;
  bool tutorial;
  bool expectBoss;
};
class BossPlacement : public MatchTest, public ::testing::WithParamInterface<BossCase> {};

TEST_P(BossPlacement, TheBossTakesOneSeekerPlaceInHiderMatches) {
  const BossCase& c = GetParam();
  MakeStore(c.tutorial);
  MapVesmar* map = MakeMap(6, 6);
  CharacterDataVesmar boss;
  MapDataVesmar data;
  data.NumOfAlly = 2;
  data.NumOfEnemy = 4;
  data.BossData = &boss;
  roster->CreateCharacters(map, &data, c.playerTeam, GameModeNextBot::Normal);
  int bosses = 0;
  for (BotVesmar* bot : roster->createdSeekerBots) {
    // A prefix test: with start 0, rfind can match at the very beginning alone, and whatever
    // follows in the name is ignored.
    bool isBoss = bot->gameObject->name.rfind("FakeBoss", 0) == 0;
    bosses += isBoss;
    EXPECT_EQ(bot->CurrentData() == &boss, isBoss);
  }
  EXPECT_EQ(bosses, c.expectBoss ? 1 : 0);
  // Four seekers in the tutorial whatever the map data says; otherwise the seekers are the enemies
  // of a Hider player (4) or the allies of a Seeker player (2).
  int expectSeekers = c.tutorial ? 4 : c.playerTeam == TeamNextBot::Hider ? data.NumOfEnemy : data.NumOfAlly;
  EXPECT_EQ(int(roster->createdSeekerBots.size()), expectSeekers) << "the boss counts as one of the seekers";
  EXPECT_EQ(roster->activingSeekers.size(), roster->createdSeekerBots.size());
  std::set<std::pair<float, float>> points;
  for (BotVesmar* bot : roster->createdSeekerBots)
    points.insert({bot->transform->Position().x, bot->transform->Position().z});
  EXPECT_EQ(points.size(), roster->createdSeekerBots.size()) << "the boss has a spawn point of its own";
}

INSTANTIATE_TEST_SUITE_P(Matches, BossPlacement,
                         ::testing::Values(BossCase{"HiderMatch", TeamNextBot::Hider, false, true},
                                           BossCase{"SeekerMatch", TeamNextBot::Seeker, false, false},
                                           BossCase{"Tutorial", TeamNextBot::Hider, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MatchTest, RecreatingReturnsThePreviousBotsToThePool) {
  MapVesmar* map = MakeMap(4, 4);
  MapDataVesmar data;
  data.NumOfAlly = 2;
  data.NumOfEnemy = 3;
  roster->CreateCharacters(map, &data, TeamNextBot::Hider, GameModeNextBot::Normal);
  // A copy, because recycling empties the roster's own list and the old pointers are needed for
  // the comparison.
  std::vector<BotVesmar*> first = roster->createdSeekerBots;
  roster->RecycleAllObject();
  EXPECT_TRUE(roster->createdSeekerBots.empty() && roster->activingSeekers.empty() && roster->activingHiders.empty());
  for (BotVesmar* bot : first) EXPECT_FALSE(bot->IsAvailable());
  roster->CreateCharacters(map, &data, TeamNextBot::Hider, GameModeNextBot::Normal);
  // The pool hands the same copies out again.
  for (BotVesmar* bot : roster->createdSeekerBots)
    EXPECT_NE(std::find(first.begin(), first.end(), bot), first.end());
}

TEST_F(MatchTest, RemovingSeekersFlagsTheLastAndTheEmptyTeamEndsTheMatch) {
  std::vector<std::pair<TeamNextBot, int>> events;
  // The event is static and the lambda holds a reference to a local, so the subscription is taken
  // off again at the end of the test.
  auto sub = GameCharactersControllerVesmar::UpdateCharacterNum.Add(
      [&](CharacterVesmar*, TeamNextBot team, int delta) { events.push_back({team, delta}); });
  FakeBotMatch* a = AddBot(TeamNextBot::Seeker, Vector3(0, 0, 10));
  FakeBotMatch* b = AddBot(TeamNextBot::Seeker, Vector3(0, 0, 20));
  FakeBotMatch* stranger = AddBot(TeamNextBot::Hider, Vector3(0, 0, 30));
  controller->StartPlay();
  ASSERT_TRUE(controller->IsPlaying());

  roster->RemoveCharacter(stranger, TeamNextBot::Seeker);  // not a seeker: nothing happens
  EXPECT_TRUE(events.empty());
  roster->RemoveCharacter(a, TeamNextBot::Seeker);
  EXPECT_TRUE(b->IsLastCharacterInTeam);
  roster->RemoveCharacter(a, TeamNextBot::Seeker);  // removed twice: nothing more
  EXPECT_EQ(events.size(), 1u);
  EXPECT_TRUE(controller->IsPlaying());

  roster->RemoveCharacter(b, TeamNextBot::Seeker);
  EXPECT_EQ(events, (std::vector<std::pair<TeamNextBot, int>>{{TeamNextBot::Seeker, -1}, {TeamNextBot::Seeker, -1}}));
  EXPECT_FALSE(controller->IsPlaying());
  EXPECT_TRUE(controller->isWin);  // the player is a Hider: FinishGame(Hider, true)
  EXPECT_EQ(stranger->won, 1);     // the winners' list plays its win
  GameCharactersControllerVesmar::UpdateCharacterNum.Remove(sub);
}

// ---- Three seekers on the player ----

class SeekersOnPlayer : public MatchTest {
 protected:
  void SetUp() override {
    MatchTest::SetUp();
    player = AddPlayer(TeamNextBot::Hider, Vector3(0.0f));
    // Seeker i stands at (i, 0, 5), so list order and distance from the player agree: 5 units for
    // the first, about 6.4 for the fifth.
    for (int i = 0; i < 5; ++i) seekers.push_back(AddBot(TeamNextBot::Seeker, Vector3(float(i), 0, 5)));
  }
  // The bot sees the player as its nearest opponent, close enough to count as targeting it.
  void Target(FakeBotMatch* bot) {
    bot->NearestOpponent = player;
    bot->rangeToSeeNearestOpponent = 100;
  }
  std::vector<bool> Flags() const {
    std::vector<bool> out;
    for (auto* s : seekers) out.push_back(s->isOverrideTargetPlayer);
    return out;
  }
  FakePlayerMatch* player = nullptr;
  std::vector<FakeBotMatch*> seekers;
};

TEST_F(SeekersOnPlayer, AFourthReporterClearsTheOldestFlaggedReporter) {
  for (int i = 0; i < 4; ++i) Target(seekers[i]);
  seekers[1]->isOverrideTargetPlayer = true;
  seekers[2]->isOverrideTargetPlayer = true;
  // Oldest reporter first. The three places are taken when seekers[3] reports, and one flag is
  // given up for it: seekers[1] loses its own, seekers[2] keeps it.
  roster->playerTargetingBots = {seekers[0], seekers[1], seekers[2]};
  roster->OnTargetPlayer(seekers[3]);
  // seekers[0] had no flag, so the oldest reporter that had one loses it.
  EXPECT_EQ(Flags(), (std::vector<bool>{false, false, true, false, false}));
}

TEST_F(SeekersOnPlayer, OneReporterRecruitsTwoSeekersNotOnThePlayer) {
  Target(seekers[0]);
  Target(seekers[1]);  // already on the player without reporting: not recruited
  // One report leaves two of three places to fill. seekers[1] does not fill one, since reports
  // count and not targets, so the flags go to seekers[2] and seekers[3] and seekers[4] stays free.
  roster->OnTargetPlayer(seekers[0]);
  EXPECT_EQ(Flags(), (std::vector<bool>{false, false, true, true, false}));
}

TEST_F(SeekersOnPlayer, AReporterLeavingRecruitsOneMore) {
  for (int i = 0; i < 3; ++i) Target(seekers[i]);
  roster->playerTargetingBots = {seekers[0], seekers[1], seekers[2]};
  // Two reporters remain, so one recruit is needed. It gets the flag but is not yet in the list of
  // reporters, hence the size of 2.
  roster->OnStopTargetPlayer(seekers[0]);
  EXPECT_EQ(roster->playerTargetingBots.size(), 2u);
  EXPECT_EQ(Flags(), (std::vector<bool>{false, false, false, true, false}));
}

TEST_F(SeekersOnPlayer, NothingHappensOnASandboxMap) {
  MapDataVesmar sandbox;
  sandbox.PlayMode = GameplayModeNextbot::Sandbox;
  // The roster goes by the controller's mode. A started sandbox fight flags all its seekers, as
  // the sandbox tests check, so the limit of three has no place there.
  controller->curGameplayMode = GameplayModeNextbot::Sandbox;
  roster->OnTargetPlayer(seekers[0]);
  EXPECT_TRUE(roster->playerTargetingBots.empty());
  EXPECT_EQ(Flags(), std::vector<bool>(5, false));
}

// ---- Distances ----

using Search = GameCharactersControllerVesmar::DistanceSearch;
class NearestOpponent : public MatchTest, public ::testing::WithParamInterface<Search> {};

TEST_P(NearestOpponent, EqualDistancesPickTheEarlierAndRefreshesAreThrottled) {
  roster->SetDistanceSearch(GetParam());
  roster->timeDelayChangeCharacterNearestTaget = 1.0f;
  FakeBotMatch* seeker = AddBot(TeamNextBot::Seeker, Vector3(0, 0, 0));
  FakeBotMatch* far = AddBot(TeamNextBot::Seeker, Vector3(0, 0, 50));
  FakeBotMatch* left = AddBot(TeamNextBot::Hider, Vector3(-5, 0, 0));
  FakeBotMatch* right = AddBot(TeamNextBot::Hider, Vector3(5, 0, 0));
  // left and right are both 5 units from seeker and about 50.2 from far, so each seeker faces a
  // tie and takes left, which was added first. Both hiders are nearest to seeker.
  roster->CheckAndSetNearestOpponent();
  EXPECT_EQ(seeker->NearestOpponent, left);
  EXPECT_EQ(far->NearestOpponent, left);
  EXPECT_EQ(left->NearestOpponent, seeker);
  EXPECT_EQ(right->NearestOpponent, seeker);

  // right is now 1 unit from far and 49 from seeker, so its nearest opponent changes as soon as a
  // refresh is let through.
  right->transform->SetPosition(Vector3(0, 0, 49));
  roster->CheckAndSetNearestOpponent();  // within the delay: nothing changes
  EXPECT_EQ(right->NearestOpponent, seeker);
  Seconds(1.1f);
  roster->CheckAndSetNearestOpponent();
  EXPECT_EQ(right->NearestOpponent, far);
  EXPECT_EQ(far->NearestOpponent, right);
}

TEST_P(NearestOpponent, AnEmptyTeamRefreshesNothing) {
  roster->SetDistanceSearch(GetParam());
  FakeBotMatch* seeker = AddBot(TeamNextBot::Seeker, Vector3(0.0f));
  roster->CheckAndSetNearestOpponent();
  EXPECT_EQ(seeker->NearestOpponent, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Forms, NearestOpponent,
                         ::testing::Values(Search::JobPerCharacter, Search::BatchedJob, Search::MainThread,
                                           Search::BySize),
                         [](const auto& info) {
                           // gtest needs a distinct name for each value. The last branch catches
                           // what is left, so another search form needs a branch of its own or it
                           // would also be called MainThread.
                           return info.param == Search::JobPerCharacter ? "JobPerCharacter"
                                  : info.param == Search::BySize        ? "BySize"
                                  : info.param == Search::BatchedJob    ? "BatchedJob"
                                                                        : "MainThread";
                         });

struct ArrowCase {
  const char* name;
  TeamNextBot playerTeam;
  Search search;
};
class ArrowRange : public MatchTest, public ::testing::WithParamInterface<ArrowCase> {};

TEST_P(ArrowRange, OpponentsStrictlyWithinEightyInListOrder) {
  roster->SetDistanceSearch(GetParam().search);
  TeamNextBot opponents = GetParam().playerTeam == TeamNextBot::Hider ? TeamNextBot::Seeker : TeamNextBot::Hider;
  FakeBotMatch* near = AddBot(opponents, Vector3(0, 0, 79.9f));
  AddBot(opponents, Vector3(80, 0, 0));  // exactly at the range: out
  FakeBotMatch* close = AddBot(opponents, Vector3(0, 6, 8));
  // Straight above the player, so its flat distance is 0: it stays out because height counts in
  // the distance.
  AddBot(opponents, Vector3(0, 120, 0));
  AddBot(GetParam().playerTeam, Vector3(1, 0, 0));  // own team: never an arrow
  GameObject* p = GetWorld().CreateObject("Player");
  auto got = roster->GetNearPlayerOpponent(GetParam().playerTeam, p->transform);
  // List order, not nearness: near is 79.9 units away and still comes before close, which is 10
  // away.
  EXPECT_EQ(got, (std::vector<CharacterVesmar*>{near, close}));
}

INSTANTIATE_TEST_SUITE_P(Teams, ArrowRange,
                         ::testing::Values(ArrowCase{"HiderJobs", TeamNextBot::Hider, Search::BatchedJob},
                                           ArrowCase{"SeekerJobs", TeamNextBot::Seeker, Search::BatchedJob},
                                           ArrowCase{"SeekerLoop", TeamNextBot::Seeker, Search::MainThread}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MatchTest, SeekersResumeTwoSecondsAfterTheUnpause) {
  FakeBotMatch* seeker = AddBot(TeamNextBot::Seeker, Vector3(0.0f));
  FakeBotMatch* hider = AddBot(TeamNextBot::Hider, Vector3(1, 0, 0));
  controller->OnPause();
  EXPECT_EQ(seeker->paused, 1);
  EXPECT_EQ(hider->paused, 0);
  controller->OnUnPause();
  // 1.9 seconds is just short of the delay and a further 0.2 brings the total to 2.1, just past
  // it.
  Seconds(1.9f);
  EXPECT_EQ(seeker->unpaused, 0);
  Seconds(0.2f);
  EXPECT_EQ(seeker->unpaused, 1);
}

}  // namespace
