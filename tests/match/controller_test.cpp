/*
 * Drives the match controller through its life: start, finish, revive, quit, clock, timed offer,
 * camera fly-in and analytics. Tests built on MatchTest set flags or data on the controller, call
 * it directly, advance time with Seconds or Frames, then read the results from recorded screen
 * openings, fake bots' counters, delegates or logged events. Since the result screen opens three
 * seconds after a finish request, many checks depend on which side of that wait they fall. The
 * arrow angle is a static calculation and is tested without the fixture.
 */
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/audio.h"
#include "progression/store/DataManagerVesmar.h"
#include "runtime/audio/AudioManager.h"
#include "services/AnalyticsEvent.h"
#include "services/LogEventManager.h"
#include "services/RemoteConfigManager.h"
#include "tests/match/match_fixture.h"

namespace {

// The fallback passed to GetGUIParam is the opposite of the wanted value, so falling back to it
// counts as a mismatch. A null opening or an empty parameter list also gives false.
bool FirstParamIs(const RecordingGUIMatch::Opening* o, bool value) {
  return o && !o->params.empty() && GetGUIParam<bool>(o->params, 0, !value) == value;
}

// ---- The end decision ----

struct FinishCase {
  const char* name;
  // Together with killAll this makes the request ignored; either flag without the other lets the
  // match end.
  bool checkMission;
  TeamNextBot teamWin;
  bool killAll;
  bool expectPlaying;  // the request was ignored
  // Null when no result screen may open, which also switches the test to its branch for an ignored
  // request.
  const char* expectScreen;
};
class FinishDecision : public MatchTest, public ::testing::WithParamInterface<FinishCase> {};

// The two time steps bracket the wait: at 2.9 s neither screen may be open, and at 3.1 s the
// expected one must have opened exactly once.
TEST_P(FinishDecision, DecidesOnceAndOpensTheResultScreenThreeSecondsLater) {
  const FinishCase& c = GetParam();
  FakeBotMatch* ally = AddBot(TeamNextBot::Hider, Vector3(0.0f));
  FakeBotMatch* enemy = AddBot(TeamNextBot::Seeker, Vector3(0, 0, 10));
  controller->StartPlay();
  controller->checkMission = c.checkMission;
  controller->FinishGame(c.teamWin, c.killAll);
  EXPECT_EQ(controller->IsPlaying(), c.expectPlaying);
  Seconds(2.9f);
  EXPECT_EQ(RecordingGUIMatch::Count("WinGUI") + RecordingGUIMatch::Count("LoseGUI"), 0);
  Seconds(0.2f);
  if (c.expectScreen) {
    EXPECT_EQ(RecordingGUIMatch::Count(c.expectScreen), 1);
    bool won = std::string(c.expectScreen) == "WinGUI";
    EXPECT_EQ(controller->isWin, won);
    // The bots count their calls, so comparing with 1 and 0 also catches a side being told twice.
    EXPECT_EQ(ally->won, won ? 1 : 0);
    EXPECT_EQ(ally->lost, won ? 0 : 1);  // allies alive or not, a lost match is lost
    EXPECT_EQ(enemy->won, won ? 0 : 1);
  } else {
    EXPECT_EQ(RecordingGUIMatch::Count("WinGUI") + RecordingGUIMatch::Count("LoseGUI"), 0);
    EXPECT_EQ(ally->won + ally->lost, 0);
  }
}

// Only the second case sets both checkMission and killAll, and only there does play go on. The
// third shows that the same objective ends the match once the request does not come from a
// wipe-out, and the last that a seeker win is not held back by it.
INSTANTIATE_TEST_SUITE_P(
    Causes, FinishDecision,
    ::testing::Values(
        FinishCase{"SeekersWipedOut", false, TeamNextBot::Hider, true, false, "WinGUI"},
        FinishCase{"CollectObjectiveOutlivesTheLastSeeker", true, TeamNextBot::Hider, true, true, nullptr},
        FinishCase{"ObjectiveReached", true, TeamNextBot::Hider, false, false, "WinGUI"},
        FinishCase{"PlayerKilled", false, TeamNextBot::Seeker, false, false, "LoseGUI"},
        FinishCase{"PlayerKilledDuringObjective", true, TeamNextBot::Seeker, false, false, "LoseGUI"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MatchTest, ACollectObjectiveWinsOnlyAtItsCount) {
  MissionDataVesmar mission;
  mission.MissionType = MissionTypeVesmar::CollectObject;
  mission.NumNeedToClearMission = 2;
  std::vector<std::pair<int, int>> counter;
  // Records each (current, needed) pair, so the final comparison proves one report per step and
  // none for the fallen seeker.
  controller->OnMissionAdd.Add([&](int cur, int need) { counter.push_back({cur, need}); });
  FakeBotMatch* seeker = AddBot(TeamNextBot::Seeker, Vector3(0.0f));
  controller->StartPlay();
  controller->curMissionData = &mission;
  controller->checkMission = true;
  roster->RemoveCharacter(seeker, TeamNextBot::Seeker);
  EXPECT_TRUE(controller->IsPlaying()) << "the last seeker fell, but the objective decides";
  controller->OnMissionProgress();
  EXPECT_TRUE(controller->IsPlaying());
  controller->OnMissionProgress();
  EXPECT_FALSE(controller->IsPlaying());
  EXPECT_TRUE(controller->isWin);
  EXPECT_EQ(counter, (std::vector<std::pair<int, int>>{{1, 2}, {2, 2}}));
}

// The first parameter of LoseGUI tells whether a revive is offered: true after the first death,
// false once reviveTime has reached 1. Each wait of 3.1 s passes the three-second delay before the
// screen is read.
TEST_F(MatchTest, ASecondDeathAfterAReviveOffersNoRevive) {
  controller->StartPlay();
  controller->FinishGame(TeamNextBot::Seeker, false);
  Seconds(3.1f);
  EXPECT_TRUE(FirstParamIs(RecordingGUIMatch::Last("LoseGUI"), true));
  ASSERT_EQ(RecordingGUIMatch::Last("LoseGUI")->params.size(), 2u);

  controller->Revive();
  EXPECT_TRUE(controller->IsPlaying());
  EXPECT_EQ(controller->reviveTime, 1);
  const auto* resumed = RecordingGUIMatch::Last("GamePlayGUI");
  ASSERT_NE(resumed, nullptr);
  // A resumed match reopens the screen with a single false, whereas a fresh start passes ten
  // parameters beginning with true.
  EXPECT_EQ(resumed->params.size(), 1u);
  EXPECT_TRUE(FirstParamIs(resumed, false));

  controller->FinishGame(TeamNextBot::Seeker, false);
  Seconds(3.1f);
  EXPECT_EQ(RecordingGUIMatch::Count("LoseGUI"), 2);
  EXPECT_TRUE(FirstParamIs(RecordingGUIMatch::Last("LoseGUI"), false));
}

// A result sound stopped before its end (the win screen's collect) gives its item back, so the
// manager does not make a new item for every match's result sound.
TEST_F(MatchTest, AStoppedResultSoundGivesItsItemBack) {
  // With a default amount of one, the pool holds a single item after the first frame. Any sound
  // that failed to return it would show up as a different item or a wrong pool size in the next
  // round.
  auto* audio = GetWorld().CreateObject("AudioManager")->AddComponent<AudioManager>();
  audio->defaultAudioItemAmout = 1;
  Frames(1);
  ASSERT_EQ(audio->UnuseAudioItems.size(), 1u);
  AudioItem* only = audio->UnuseAudioItems.front();
  // 5000 samples on one channel at 1000 per second last five seconds, long enough that the stop
  // after thirty frames comes before the clip's end.
  controller->winClip = std::make_shared<AudioClip>("win", std::vector<int16_t>(5000), 1, 1000);  // 5 s
  controller->loseClip = controller->winClip;
  for (int match = 0; match < 3; ++match) {
    // Rounds 0 and 2 play the win sound and round 1 the lose sound, so both paths must take and
    // return the same item.
    match % 2 ? controller->PlayLoseSFX() : controller->PlayWinSFX();
    ASSERT_EQ(controller->winLoseSFX, only);
    Frames(30);
    controller->StopWinLoseSFX();
    EXPECT_EQ(controller->winLoseSFX, nullptr);
    EXPECT_FALSE(only->IsPlaying());
    ASSERT_EQ(audio->UnuseAudioItems.size(), 1u) << "match " << match;
    EXPECT_EQ(audio->UnuseAudioItems.front(), only);
  }
}

TEST_F(MatchTest, StartOpensTheMatchScreenWithItsTenParameters) {
  FakeBotMatch* hider = AddBot(TeamNextBot::Hider, Vector3(0.0f));
  controller->StartPlay();
  const auto* start = RecordingGUIMatch::Last("GamePlayGUI");
  ASSERT_NE(start, nullptr);
  ASSERT_EQ(start->params.size(), 10u);
  EXPECT_TRUE(FirstParamIs(start, true));
  auto hiders = GetGUIParam<std::vector<CharacterVesmar*>>(start->params, 1, {});
  EXPECT_EQ(hiders, std::vector<CharacterVesmar*>{hider});
  // Sandbox is the fallback here, so a missing mode cannot pass for Normal.
  EXPECT_EQ(GetGUIParam<GameplayModeNextbot>(start->params, 6, GameplayModeNextbot::Sandbox), GameplayModeNextbot::Normal);
}

// Quitting and respawning must each cancel the pending result screen; four seconds is well past
// its three-second delay.
TEST_F(MatchTest, LeavingBeforeTheResultScreenKeepsItClosed) {
  for (bool respawn : {false, true}) {
    // The recorded openings are shared between passes, so they are cleared to keep the first pass
    // out of the second count.
    RecordingGUIMatch::openings.clear();
    controller->StartPlay();
    controller->FinishGame(TeamNextBot::Seeker, false);
    if (respawn) controller->Respawn();
    else controller->QuitGame(false);
    Seconds(4);
    EXPECT_EQ(RecordingGUIMatch::Count("LoseGUI"), 0) << (respawn ? "respawn" : "quit");
  }
}

// ---- The match clock ----

TEST_F(MatchTest, TheClockCountsTheLastSecondAndGoesOnAfterARevive) {
  // Ticks fall at whole seconds of play. The match ends at 3.5 s with a wait half done, which
  // still completes at 4 s; after that the clock rests. The revive starts new waits, and 2.05 s
  // covers two of them, giving 6 in all.
  std::vector<int> ticks;
  controller->UpdateGameplayTime.Add([&](int s) { ticks.push_back(s); });
  controller->StartPlay();
  Seconds(3.5f);
  EXPECT_EQ(controller->gameplayTime, 3);
  controller->FinishGame(TeamNextBot::Seeker, false);
  Seconds(2.0f);
  EXPECT_EQ(controller->gameplayTime, 4) << "the wait running at the end still ticks";
  Seconds(2.0f);
  EXPECT_EQ(controller->gameplayTime, 4);
  controller->Revive();
  Seconds(2.05f);
  EXPECT_EQ(controller->gameplayTime, 6);
  EXPECT_EQ(ticks, (std::vector<int>{1, 2, 3, 4, 5, 6}));
}

// 1.5 s gives one tick, the five seconds at scale zero add nothing, and one more second brings the
// scaled time to 2.5 s, so the clock reads 2.
TEST_F(MatchTest, TheClockStandsStillAtTimeScaleZero) {
  controller->StartPlay();
  Seconds(1.5f);
  Time::SetTimeScale(0);
  Seconds(5);
  EXPECT_EQ(controller->gameplayTime, 1);
  Time::SetTimeScale(1);
  Seconds(1);
  EXPECT_EQ(controller->gameplayTime, 2);
}

// ---- The tutorial flag ----

struct TutorialCase {
  const char* name;
  // False sends the finish request without ever calling StartPlay.
  bool playing;
  bool checkMission;
  bool killAll;
  bool expectCleared;
};
class TutorialFlag : public MatchTest, public ::testing::WithParamInterface<TutorialCase> {};

// The store starts in the tutorial. A finish request clears the flag even with no match running,
// but a wipe-out ignored because of an objective must leave it set.
TEST_P(TutorialFlag, AFinishRequestEndsTheTutorial) {
  const TutorialCase& c = GetParam();
  auto* store = MakeStore(true);
  if (c.playing) controller->StartPlay();
  controller->checkMission = c.checkMission;
  controller->FinishGame(TeamNextBot::Hider, c.killAll);
  EXPECT_EQ(store->IsTutorial(), !c.expectCleared);
}

INSTANTIATE_TEST_SUITE_P(
    Requests, TutorialFlag,
    ::testing::Values(TutorialCase{"DuringTheMatch", true, false, true, true},
                      TutorialCase{"AfterTheEnd", false, false, true, true},
                      TutorialCase{"IgnoredForTheObjective", true, true, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The in-match offer ----

struct OfferCase {
  const char* name;
  // Seconds written as text, the form in which the remote configuration entry holds its value.
  const char* interval;
  bool tutorial;
  GameplayModeNextbot mode;
  bool acceptReward;
  int expectAfter65s;
};
class OfferTimer : public MatchTest, public ::testing::WithParamInterface<OfferCase> {};

// With an interval of 30, 65 s of play covers offers at 30 and 60 but not the one at 90, hence the
// expected 2. The store, interval and mode are in place before StartPlay.
TEST_P(OfferTimer, OpensEveryIntervalUnlessRuledOut) {
  const OfferCase& c = GetParam();
  MakeStore(c.tutorial);
  auto* remote = GetWorld().CreateObject("Remote")->AddComponent<RemoteConfigManager>();
  remote->RemoteData.assign(4, RemoteConfigData{});
  remote->RemoteData[1] = RemoteConfigData{"popup_interval", RemoteConfigDataType::Float, c.interval};
  controller->curGameplayMode = c.mode;
  controller->StartPlay();
  // Taken straight after the start, before the first interval has passed, so not even one offer
  // may open.
  if (c.acceptReward) controller->OnUserTryBooster(BoosterTypeVesmar::Scan);
  Seconds(65, 0.25f);
  EXPECT_EQ(RecordingGUIMatch::Count("BoosterPackageGUI"), c.expectAfter65s);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, OfferTimer,
    ::testing::Values(OfferCase{"EveryThirtySeconds", "30", false, GameplayModeNextbot::Normal, false, 2},
                      OfferCase{"HalfASecondIsOff", "0.5", false, GameplayModeNextbot::Normal, false, 0},
                      OfferCase{"NotInTheTutorial", "30", true, GameplayModeNextbot::Normal, false, 0},
                      OfferCase{"NotOnASandboxMap", "30", false, GameplayModeNextbot::Sandbox, false, 0},
                      OfferCase{"StopsOnceARewardIsTaken", "30", false, GameplayModeNextbot::Normal, true, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The match ends at 5 s, before the first offer is due at 10. The 20 s that follow would have room
// for offers at 10 and 20 had the timer kept running.
TEST_F(MatchTest, TheOfferIsCancelledByTheEndOfTheMatch) {
  auto* remote = GetWorld().CreateObject("Remote")->AddComponent<RemoteConfigManager>();
  remote->RemoteData.assign(4, RemoteConfigData{});
  remote->RemoteData[1] = RemoteConfigData{"popup_interval", RemoteConfigDataType::Float, "10"};
  controller->StartPlay();
  Seconds(5);
  controller->FinishGame(TeamNextBot::Seeker, false);
  Seconds(20, 0.25f);
  EXPECT_EQ(RecordingGUIMatch::Count("BoosterPackageGUI"), 0);
}

// ---- The home fly-in ----

TEST_F(MatchTest, TheFlyInFollowsThePathToItsEndThenReports) {
  GameObject* point = GetWorld().CreateObject("CameraPoint");
  controller->cameraPoint = point->transform;
  // The middle stretch runs along +z at x = 20, which is why the halfway check expects a forward
  // vector leaning towards +z.
  controller->cameraPath = {{0, 10, 0}, {20, 10, 0}, {20, 10, 20}, {0, 12, 20}};
  controller->cameraMoveTime = 4;
  int completed = 0;
  controller->OnCameraPathComplete.Add([&] { ++completed; });
  controller->RunCamera();
  EXPECT_EQ(point->transform->Position(), Vector3(0, 10, 0)) << "the fly-in starts on the first waypoint";
  Seconds(2);
  Vector3 mid = point->transform->Position();
  EXPECT_GT(mid.x, 5.0f);
  EXPECT_EQ(completed, 0);
  EXPECT_GT(glm::dot(point->transform->Forward(), Vector3(0, 0, 1)), 0.5f) << "it looks ahead along the path";
  // Brings the total to 4.2 s, just past the four-second move, so the end point and the single
  // report can both be checked.
  Seconds(2.2f);
  EXPECT_EQ(completed, 1);
  Vector3 end = point->transform->Position();
  EXPECT_NEAR(end.x, 0, 1e-3);
  EXPECT_NEAR(end.z, 20, 1e-3);

  // A second run is stopped after one second. Waiting four more passes the time at which it would
  // have finished, so a leftover movement or report would be noticed.
  controller->RunCamera();
  Seconds(1);
  controller->StopCamera();
  Vector3 stopped = point->transform->Position();
  Seconds(4);
  EXPECT_EQ(point->transform->Position(), stopped);
  EXPECT_EQ(completed, 1) << "a stopped fly-in does not report";
}

// ---- Analytics after an advertisement ----

std::vector<AnalyticsEvent> EventsNamed(const std::string& name) {
  // Collects events already sent and then those the log manager still holds, so a test need not
  // know how far an event has got. Without a manager only the sent ones are returned.
  std::vector<AnalyticsEvent> out = AnalyticsService::SentNamed(name);
  if (LogEventManager* m = LogEventManager::Ins())
    for (auto& e : m->HeldEvents())
      if (e.name == name) out.push_back(e);
  return out;
}

struct AfterAdsCase {
  const char* name;
  // Also the value expected in the event's time parameter, within 0.1 s.
  float secondsAfterAd;
  bool expectSent;
};
class DieAfterAds : public MatchTest, public ::testing::WithParamInterface<AfterAdsCase> {};

// The count is asserted before events[0] is read, because the late case expects an empty list.
// first_die does not depend on the video and must appear once in every case.
TEST_P(DieAfterAds, SentOnlyWithinTwelveSecondsOfTheVideo) {
  AnalyticsService::Clear();
  GetWorld().CreateObject("Log")->AddComponent<LogEventManager>();
  controller->StartPlay();
  controller->OnGameplayShowAds("revive");
  Seconds(GetParam().secondsAfterAd);
  controller->FinishGame(TeamNextBot::Seeker, false);
  auto events = EventsNamed("die_after_ads");
  ASSERT_EQ(events.size(), GetParam().expectSent ? 1u : 0u);
  if (GetParam().expectSent) {
    ASSERT_NE(events[0].Find("placement"), nullptr);
    EXPECT_EQ(events[0].Find("placement")->Text(), "revive");
    ASSERT_NE(events[0].Find("time"), nullptr);
    EXPECT_NEAR(std::get<double>(events[0].Find("time")->value), GetParam().secondsAfterAd, 0.1);
  }
  EXPECT_EQ(EventsNamed("first_die").size(), 1u);
}

// 11.5 and 13.5 lie on either side of the twelve-second limit.
INSTANTIATE_TEST_SUITE_P(Delays, DieAfterAds,
                         ::testing::Values(AfterAdsCase{"FiveSeconds", 5, true},
                                           AfterAdsCase{"ElevenAndAHalf", 11.5f, true},
                                           AfterAdsCase{"ThirteenSeconds", 13.5f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Without a call to OnGameplayShowAds there is no video to measure from, so a death right at the
// start must not be taken for one that followed an advertisement.
TEST_F(MatchTest, NoAdvertisementMeansNoDieAfterAds) {
  AnalyticsService::Clear();
  GetWorld().CreateObject("Log")->AddComponent<LogEventManager>();
  controller->StartPlay();
  controller->FinishGame(TeamNextBot::Seeker, false);
  EXPECT_TRUE(EventsNamed("die_after_ads").empty());
}

// ---- Arrows ----

struct AngleCase {
  Vector3 forward, toTarget;
  float expect;
};

// Facing +z, a target at -x is 90 and one at +x is -90, so left is positive; directly behind is
// 180. Height is ignored: from +x, (1, 9, 1) gives 45. The forward vector need not have unit
// length, and a target straight above or at the same spot gives 0.
TEST(ArrowAngle, SignedHorizontalAngleToTheTarget) {
  const AngleCase cases[] = {
      {{0, 0, 1}, {0, 0, 5}, 0},       {{0, 0, 1}, {0, 0, -5}, 180},  {{0, 0, 1}, {-3, 0, 0}, 90},
      {{0, 0, 1}, {3, 0, 0}, -90},     {{0, 0, 1}, {0, 4, 0}, 0},     {{0, 0, 1}, {0, 0, 0}, 0},
      {{1, 0, 0}, {1, 9, 1}, 45},     {{0, 0, 2}, {-1, -1, 1}, 45},
  };
  for (const AngleCase& c : cases)
    EXPECT_NEAR(GamePlayControllerVesmar::ArrowAngle(c.forward, c.toTarget), c.expect, 1e-3)
        << "to (" << c.toTarget.x << ", " << c.toTarget.y << ", " << c.toTarget.z << ")";
}

}  // namespace
