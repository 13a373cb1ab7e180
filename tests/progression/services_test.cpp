// The stand-in service managers: event names and holding, the offline remote fetch, ads that
// never fill, and the reminder registry.
#include <thread>

#include "platform/analytics.h"
#include "platform/notifications.h"
#include "platform/preferences.h"
#include "platform/time.h"
#include "tests/services_platform/fake_server.h"
#include "services/AdManager.h"
#include "services/AlarmManager.h"
#include "tests/progression/progression_fixture.h"

using namespace progression_test;
using namespace std::chrono_literals;

namespace {

// Drives event logging, remote configuration, advertising and reminders in a scratch world that
// advances when a test steps frames. The Make helpers fill in a manager's settings and then
// activate it; tests watch the results in the analytics queue, the preference store, the log and
// the notification lists. The remote fetch waits for a start signal from the ad manager, so a test
// that needs a finished fetch makes both managers. RemoteFetchTest adds an HTTP server on the same
// machine, and AlarmTest starts from an empty reminder registry.
class ServicesTest : public ProgressionTest {
 protected:
  // An entry's position in data is the index that GetBool, GetInt, GetFloat and ReadFloat take
  // later, so reordering an authored list changes what the tests read.
  RemoteConfigManager* MakeRemote(std::vector<RemoteConfigData> data) {
    GameObject* go = GetWorld().CreateObject("RemoteConfigManager");
    go->SetActive(false);
    auto* remote = go->AddComponent<RemoteConfigManager>();
    remote->RemoteData = std::move(data);
    go->SetActive(true);
    return remote;
  }
  // The spacing of 15 is a number the tests count on: it is expected back from the stored rules,
  // and the interstitial test steps just short of it and then just past it.
  AdManager* MakeAds() {
    GameObject* go = GetWorld().CreateObject("AdManager");
    go->SetActive(false);
    auto* ads = go->AddComponent<AdManager>();
    ads->androidSetting.TimeBetweenShowFull = 15;
    ads->androidIdSetting.MEDIATION_SDK_KEY = "test-key";
    go->SetActive(true);
    return ads;
  }
  // Steps real time until the remote fetch is over (fails after 10 s of frames).
  void UntilFetched(RemoteConfigManager* remote) {
    for (int i = 0; i < 600 && !remote->IsFetchComplete(); ++i) Frames(1);
    // A fatal assertion leaves only this helper, so after a failure the calling test still goes on
    // to its own checks.
    ASSERT_TRUE(remote->IsFetchComplete());
  }
};

TEST_F(ServicesTest, EventNamesAreSanitised) {
  // Runs of spaces and punctuation collapse into one underscore, at the ends too: two leading
  // spaces give one, and " -- " gives one. The accented letter leaves nothing of its own, so "Café
  // au" becomes "caf_au".
  const std::pair<const char*, const char*> cases[] = {
      {"OpenUI_HomeGUI", "openui_homegui"},
      {"Booster_Package_GameplayPopup_Button", "booster_package_gameplaypopup_button"},
      {"Level", "level"},
      {"show_rewarded_ads", "show_rewarded_ads"},
      {"  spin -- wheel!! ", "_spin_wheel_"},
      {"Café au lait", "caf_au_lait"},
  };
  for (auto [in, out] : cases) EXPECT_EQ(LogEventManager::NormalizeEventName(in), out) << in;
}

TEST_F(ServicesTest, EventsWaitForTheFetchThenGoOutInOrder) {
  auto* events = MakeAnalytics();
  auto* remote = MakeRemote({});
  events->LogAnalyticsEvent("Level", {{"state", "start"}, {"map", "House"}});
  events->OnCallShowRewardedVideoAds(false, "spin");
  // No ad manager exists yet, so nothing starts the fetch; stepping frames alone must not let the
  // two events out.
  Frames(5);
  EXPECT_TRUE(AnalyticsService::Sent().empty());
  ASSERT_EQ(events->HeldEvents().size(), 2u);

  MakeAds();  // advertising lets the service start a second of real time after it is up
  // -1 means not seen yet. If neither moment came, both would stay -1 and compare equal, which is
  // why the count of sent events is asserted as well.
  long fetchedFrame = -1, sentFrame = -1;
  for (int i = 0; i < 600 && sentFrame < 0; ++i) {
    Frames(1);
    // Both checks follow the same step, so equal indexes mean that the held events leave in the
    // very frame in which the fetch ends.
    if (fetchedFrame < 0 && remote->IsFetchComplete()) fetchedFrame = i;
    if (!AnalyticsService::Sent().empty()) sentFrame = i;
  }
  EXPECT_EQ(sentFrame, fetchedFrame);
  ASSERT_EQ(AnalyticsService::Sent().size(), 2u);
  const AnalyticsEvent& level = AnalyticsService::Sent()[0];
  EXPECT_EQ(level.name, "level");
  EXPECT_EQ(level.Find("map")->Text(), "House");
  const AnalyticsEvent& ads = AnalyticsService::Sent()[1];
  // The bool argument travels as text with a capital letter, so a reader of the event compares
  // with "False" and not "false".
  EXPECT_EQ(ads.Find("has_ads")->Text(), "False");
  EXPECT_EQ(ads.Find("placement")->Text(), "spin");
  EXPECT_TRUE(AnalyticsService::CollectionEnabled());

  events->OnRewardedVideoNumReach(3);  // after the fetch: at once
  ASSERT_EQ(AnalyticsService::Sent().size(), 3u);
  EXPECT_EQ(AnalyticsService::Sent()[2].Find("ImpdauPassed")->Text(), "3");  // parameter names keep their case
}

TEST_F(ServicesTest, OfflineFetchStoresTheValuesItHas) {
  // The count is 2^32 + 2, so keeping the low 32 bits leaves 2. The flag comes back in the form
  // "False", and the line break in the text loses its carriage return.
  std::vector<RemoteConfigData> authored = {
      {"flag", RemoteConfigDataType::Bool, "false"},
      {"count", RemoteConfigDataType::Int, "4294967298"},
      {"spread", RemoteConfigDataType::Float, "0.25"},
      {"text", RemoteConfigDataType::String, "a\r\nb"},
  };
  MakeAds();
  auto* remote = MakeRemote(authored);
  // Counts the calls, since listeners must hear of the end of a fetch once and not once per value.
  int raised = 0;
  remote->OnFetchComplete.Add([&] { ++raised; });
  UntilFetched(remote);
  EXPECT_EQ(raised, 1);
  // A Bool entry is stored as an integer 0 or 1. The fallback of -1 would show up if the key had
  // not been written at all.
  EXPECT_EQ(Preferences().GetInt("RemoteConfigData_flag", -1), 0);
  EXPECT_EQ(remote->RemoteData[0].Data, "False");
  EXPECT_EQ(remote->GetInt(1), 2);  // a value beyond 32 bits keeps its low 32 bits
  EXPECT_EQ(Preferences().GetInt("RemoteConfigData_count", -1), 2);
  EXPECT_FLOAT_EQ(Preferences().GetFloat("RemoteConfigData_spread", -1), 0.25f);
  EXPECT_EQ(remote->RemoteData[3].Data, "a\nb");

  // The next start reads the stored values before any fetch.
  Restart();
  // The authored list still says 0.25, so reading 0.5 with no frame stepped shows that the stored
  // value wins over the authored one as soon as the manager is active.
  Preferences().SetFloat("RemoteConfigData_spread", 0.5f);
  remote = MakeRemote(authored);
  EXPECT_EQ(remote->GetBool(0), false);
  EXPECT_FLOAT_EQ(*remote->GetFloat(2), 0.5f);
  EXPECT_EQ(RemoteConfigManager::ReadFloat(7, -1.0f), -1.0f);  // out of range: the fallback
}

// The remote configuration over HTTP from a server on 127.0.0.1.
class RemoteFetchTest : public ServicesTest {
 protected:
  // A sink set by a test refers to a vector local to the test body, which has ended by now, so it
  // is removed before the base class takes the world down and anything can log through it.
  void TearDown() override {
    SetAnalytics(nullptr);
    Log::SetSink(nullptr);
    ServicesTest::TearDown();
  }
  // Called ahead of Start, so that the fetch made there already goes to this address.
  void UseServer(const std::string& url) {
    DesktopAnalyticsSettings s;
    s.remoteConfigUrl = url;
    SetAnalytics(CreateDesktopAnalytics(s));
  }
  // A start of the managers; answers the wall time from the advertising start signal to the end
  // of the fetch (frames keep running meanwhile, as the loading screen's do).
  std::chrono::steady_clock::duration Start(RemoteConfigManager*& remote) {
    auto* ads = MakeAds();
    remote = MakeRemote(authored);
    // The wait for the advertising signal stays outside the measured time; what Start returns
    // covers the fetch alone.
    for (int i = 0; i < 600 && !ads->CanInitAnalytics; ++i) Frames(1);
    const auto start = std::chrono::steady_clock::now();
    // The cap of 10 s lies above the 5 s the tests allow, so a fetch that overruns ends in a
    // failed check and not in a hang.
    while (!remote->IsFetchComplete() && std::chrono::steady_clock::now() - start < 10s) {
      Frames(1);
      // Frames advance stepped time without waiting, so the pause is what gives the HTTP exchange
      // real time to finish.
      std::this_thread::sleep_for(2ms);
    }
    return std::chrono::steady_clock::now() - start;
  }
  // Index 0 is the Bool, 1 the Float and 2 the Int; the tests below read the entries by these
  // positions.
  std::vector<RemoteConfigData> authored = {
      {"inter_on_close", RemoteConfigDataType::Bool, "True"},
      {"popup_interval", RemoteConfigDataType::Float, "90"},
      {"first_loading", RemoteConfigDataType::Int, "3"},
  };
};

TEST_F(RemoteFetchTest, FetchedValuesAreActivatedStoredAndKeptAcrossARestart) {
  FakeServer server;
  ASSERT_TRUE(server.Running());
  // The keys come in another order than the authored list and first_loading comes as text, so
  // values have to be matched by name and "5" has to be read as the integer 5.
  UseServer(server.Serve("c.json", R"({"popup_interval": 20, "inter_on_close": false, "first_loading": "5"})"));
  RemoteConfigManager* remote = nullptr;
  Start(remote);
  ASSERT_TRUE(remote->IsFetchComplete());
  EXPECT_FLOAT_EQ(RemoteConfigManager::ReadFloat(1, -1), 20.0f);
  EXPECT_EQ(remote->GetBool(0), false);
  EXPECT_EQ(remote->GetInt(2), 5);
  EXPECT_FLOAT_EQ(Preferences().GetFloat("RemoteConfigData_popup_interval", -1), 20.0f);

  // The next start finds the server gone: the values fetched before stay in force.
  server.Stop();
  Restart();
  UseServer(server.Url("/config/c.json"));
  const auto took = Start(remote);
  ASSERT_TRUE(remote->IsFetchComplete());
  EXPECT_LE(took, 5s);
  // The authored interval is 90, so 20 can only be the value stored by the first start.
  EXPECT_FLOAT_EQ(RemoteConfigManager::ReadFloat(1, -1), 20.0f);
  EXPECT_EQ(remote->GetBool(0), false);
}

TEST_F(RemoteFetchTest, AnswersThatCannotBeUsedLeaveTheValuesInForceAndStartUpWithinItsBound) {
  FakeServer server;
  ASSERT_TRUE(server.Running());
  std::vector<std::string> lines;
  // Collects lines of every level, because each case looks for a fragment of the reason wherever
  // it is logged.
  Log::SetSink([&](LogLevel, const std::string& line) { lines.push_back(line); });
  struct Case {
    const char* what;
    std::string url;
    const char* said;
  };
  // The last case is valid JSON with a wrong type for each entry: text for the Float, 2.5 for the
  // Int and the number 1 for the Bool. None of the three may be converted or rounded into use.
  const Case cases[] = {
      {"slow", server.Url("/slow"), "Timeout"},
      {"404", server.Url("/missing"), "status 404"},
      {"redirect loop", server.Url("/loop"), "redirects"},
      {"10 MB", server.Url("/big"), "bytes"},
      {"invalid JSON", server.Serve("bad.json", R"({"popup_interval": )"), "no JSON object"},
      {"wrong types", server.Serve("types.json", R"({"popup_interval": "soon", "first_loading": 2.5,
                                                    "inter_on_close": 1})"),
       "is not a number"},
  };
  for (const Case& c : cases) {
    // Without this a case could pass on a message left by the case before it.
    lines.clear();
    Restart();
    Preferences().SetFloat("RemoteConfigData_popup_interval", 45.0f);  // fetched on an earlier start
    UseServer(c.url);
    RemoteConfigManager* remote = nullptr;
    const auto took = Start(remote);
    ASSERT_TRUE(remote->IsFetchComplete()) << c.what;
    EXPECT_LE(took, 5s) << c.what;
    // 45 differs from the authored 90, so it shows that a failed fetch keeps the stored value and
    // does not go back to the authored one.
    EXPECT_FLOAT_EQ(RemoteConfigManager::ReadFloat(1, -1), 45.0f) << c.what;
    EXPECT_EQ(remote->GetInt(2), 3) << c.what;
    EXPECT_EQ(remote->GetBool(0), true) << c.what;
    bool said = false;
    for (auto& l : lines) said = said || l.find(c.said) != std::string::npos;
    EXPECT_TRUE(said) << c.what;
  }
}

TEST_F(ServicesTest, AdsNeverFillAndAnswerAtOnce) {
  auto* ads = MakeAds();
  // No frame has been stepped yet, so the manager has to be ready as soon as it is activated.
  EXPECT_TRUE(ads->IsAdsInited);
  EXPECT_FALSE(ads->IsRewardVideoAvailable());
  EXPECT_FALSE(ads->HaveShowFull());
  // First start: the built-in rules are in force and stored.
  EXPECT_EQ(AdsRemoteSetting::FromJson(Preferences().GetString("AdsSetting"))->TimeBetweenShowFull, 15);

  int first = 0, second = 0;
  ads->ShowFull("win", [&] { ++first; });
  ads->ShowFull("lose", [&] { ++second; });  // the same frame: only the later callback runs
  // ShowFull never answers inside the call, so code after it still runs before its callback does.
  EXPECT_EQ(second, 0);
  Frames(2);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);

  // Starts empty, and an empty optional does not equal false, so the check tells an answer of
  // false from no answer.
  std::optional<bool> rewarded;
  ads->ShowRewardedVideo("revive", [&](bool earned) { rewarded = earned; });
  EXPECT_EQ(rewarded, false);  // before the call returns

  bool openDone = false;
  ads->ShowAppOpen(0, [&] { openDone = true; });
  EXPECT_TRUE(openDone);
  EXPECT_FALSE(ads->CanInitAnalytics);
  // 70 frames of 1/60 s are about 1.17 s, enough to pass the one second.
  Frames(70);  // one second of real time after the network is up
  EXPECT_TRUE(ads->CanInitAnalytics);
}

// The second case names one rule, so that rule becomes 40 while MaxClickFull keeps its built-in 3.
// The other two texts change nothing.
TEST_F(ServicesTest, RemoteAdRulesReplaceOnlyWhatTheyName) {
  struct Case { const char* remote; int timeBetween; int maxClickFull; };
  for (const Case& c : {Case{"O", 15, 3}, Case{R"({"TimeBetweenShowFull": 40})", 40, 3},
                        Case{"{broken", 15, 3}}) {
    // The rules are kept in the preference store, so each case gets a new one and does not start
    // from the 40 of another case.
    SetPreferences(nullptr);
    Restart();
    auto* ads = MakeAds();
    auto* remote = MakeRemote({});
    // Puts the text under the ad manager's own key and then calls its handler by hand, so no fetch
    // is needed.
    remote->SetDefault(ads->adsRemoteKey, c.remote);
    ads->OnRemoteConfigReady();
    EXPECT_EQ(ads->curSetting.TimeBetweenShowFull, c.timeBetween) << c.remote;
    EXPECT_EQ(ads->curSetting.MaxClickFull, c.maxClickFull) << c.remote;
    EXPECT_TRUE(ads->ShowedFirstOpen());  // no app-open ad will come
  }
}

TEST_F(ServicesTest, InterstitialSpacingRunsOnGameTime) {
  auto* ads = MakeAds();
  EXPECT_TRUE(ads->CanShowFull());  // the first one is allowed at once
  // Set by hand, because no ad ever fills and so none would record its showing.
  ads->lastTimeShowFull = static_cast<float>(Time::GameTime());
  // 840 frames are 14 s, below the spacing of 15 s. The 61 frames that follow make 901, about
  // 15.02 s, with the odd frame there to clear rounding.
  Frames(60 * 14);
  EXPECT_FALSE(ads->CanShowFull());
  Frames(61);
  EXPECT_TRUE(ads->CanShowFull());
}

// A decision shows as a change of the stored moment. A return after 4 s leaves it alone and one
// after 4 + 2 = 6 s replaces it, so the spacing lies between the two.
TEST_F(ServicesTest, ForegroundDecisionsAreSpacedOnTheWallClock) {
  auto* ads = MakeAds();
  auto stored = [] { return Preferences().GetString("LastTimeRefocusShow", "O"); };
  EXPECT_EQ(stored(), "O");
  ads->OnApplicationPause(true);  // going away decides nothing
  EXPECT_EQ(stored(), "O");
  ads->OnApplicationPause(false);  // the first return of a run: a day has "passed"
  const std::string first = stored();
  EXPECT_NE(first, "O");
  clock_->Advance(4s);
  ads->OnApplicationPause(false);
  EXPECT_EQ(stored(), first);
  clock_->Advance(2s);
  ads->OnApplicationPause(false);
  const std::string second = stored();
  EXPECT_NE(second, first);

  // The next run reads the stored moment back.
  Restart();
  ads = MakeAds();
  // Had the new run not read the stored moment, this would count as its first return and replace
  // the text; an unchanged text shows that the 3 s were measured from the earlier run.
  clock_->Advance(3s);
  ads->OnApplicationPause(false);
  EXPECT_EQ(stored(), second);
}

class AlarmTest : public ServicesTest {
 protected:
  // The registry and the scheduled list are reached without any object of the world, so they are
  // emptied here to keep one test's reminders out of the next test's counts.
  void SetUp() override {
    ServicesTest::SetUp();
    Alarm::Forget();
    LocalNotifications::ClearAll();
  }
  AlarmManager* MakeAlarms() {
    GameObject* go = GetWorld().CreateObject("AlarmManager");
    go->SetActive(false);
    auto* alarms = go->AddComponent<AlarmManager>();
    // Each entry is a text, an hour and a minute, so the day has reminders at 10:00 and 20:00.
    alarms->NotificationSettings.settings = {{"Morning", 10, 0}, {"Evening", 20, 0}};
    go->SetActive(true);
    return alarms;
  }
};

TEST_F(AlarmTest, AStartSchedulesTheNextThirtyOneDays) {
  clock_->Set(LocalTime(2026, 3, 10, 15));
  MakeAlarms();
  // About 3.3 s of stepped time, within which the whole schedule has to be registered.
  Frames(200);
  const auto& scheduled = LocalNotifications::Scheduled();
  ASSERT_EQ(scheduled.size(), 61u);  // today's 20:00, then both times on each of 30 days
  for (size_t i = 0; i < scheduled.size(); ++i) EXPECT_EQ(scheduled[i].id, static_cast<int>(i));
  EXPECT_EQ(scheduled[0].message, "\u23F0 Evening \u23F0");
  EXPECT_EQ(scheduled[1].message, "\u2B50 Morning \u2B50");
  // From 15:00 to 20:00 is 5 hours, or 18000 s, with one second of tolerance.
  EXPECT_NEAR(scheduled[0].delaySeconds, 5 * 3600, 1);
  EXPECT_EQ(scheduled[0].title, "Hideout");
  EXPECT_EQ(scheduled[0].channel, "default");
  EXPECT_EQ(Alarm::AlarmCount(), 61);
}

// Identifiers are handed out lowest free first: a, b and c take 0, 1 and 2, dropping b frees 1,
// and d gets it. A reminder whose time has already passed is not registered and leaves no key.
TEST_F(AlarmTest, IdentifiersAreReusedAndStaleKeysCancelNothing) {
  const DateTime later = DateTime::FromTimePoint(clock_->Now() + 2h);
  Alarm::Register("a", "t", "m", later, false);
  Alarm::Register("b", "t", "m", later, false);
  Alarm::Register("c", "t", "m", later, false);
  Alarm::Unregister("b");
  Alarm::Register("d", "t", "m", later, false);
  EXPECT_EQ(Preferences().GetInt("ALARM_d", -1), 1);  // the freed identifier
  Alarm::Register("past", "t", "m", DateTime::FromTimePoint(clock_->Now() - 1h), false);
  EXPECT_FALSE(Preferences().HasKey("ALARM_past"));

  // A new run clears everything; a key of the old run must not cancel a new notification.
  Alarm::Forget();
  Alarm::AllUnregister();
  Alarm::Register("x", "t", "m", later, false);  // takes identifier 0, as "a" had
  // In the old run "a" held 0, which now belongs to x. Registering it again must take 1 and leave
  // x scheduled, hence two notifications.
  Alarm::Register("a", "t", "m", later, false);
  ASSERT_EQ(LocalNotifications::Scheduled().size(), 2u);
  EXPECT_EQ(Preferences().GetInt("ALARM_x", -1), 0);
  EXPECT_EQ(Preferences().GetInt("ALARM_a", -1), 1);
}

TEST_F(AlarmTest, AReminderWhoseTimeHasComeIsShownOnceWhileTheGameRuns) {
  clock_->Set(LocalTime(2026, 3, 10, 15));
  MakeAlarms();
  Frames(200);
  // Checks are made against this count, so notifications shown earlier do not matter.
  const size_t before = ShownNotifications(Notifications()).size();
  clock_->Set(LocalTime(2026, 3, 10, 19, 59));
  // Just over a second of stepped time, so the running game has a chance to look for due reminders
  // and still finds none at 19:59.
  Frames(70);
  EXPECT_EQ(ShownNotifications(Notifications()).size(), before);
  clock_->Set(LocalTime(2026, 3, 10, 20, 0, 30));
  Frames(70);
  ASSERT_EQ(ShownNotifications(Notifications()).size(), before + 1);
  EXPECT_EQ(ShownNotifications(Notifications()).back().text, "\u23F0 Evening \u23F0");
  EXPECT_EQ(ShownNotifications(Notifications()).back().title, "Hideout");
  Frames(70);
  EXPECT_EQ(ShownNotifications(Notifications()).size(), before + 1) << "once";
}

TEST_F(AlarmTest, DueRemindersAreShownFromTheStoredScheduleLatestOnly) {
  clock_->Set(LocalTime(2026, 3, 10, 15));
  MakeAlarms();
  Frames(200);
  ResetWorld();  // the game has quit; the schedule stays in the preference store
  Alarm::Forget();
  const size_t before = ShownNotifications(Notifications()).size();
  // The stored schedule begins at 20:00 and it is still 15:00, so nothing is due.
  EXPECT_EQ(AlarmManager::ShowDueReminders(), 0);

  clock_->Set(LocalTime(2026, 3, 11, 11));  // yesterday 20:00 and today 10:00 have passed
  // The result counts the reminders that came due since the last call, while only the latest of
  // them is shown: 2 returned, one new notification.
  EXPECT_EQ(AlarmManager::ShowDueReminders(), 2);
  ASSERT_EQ(ShownNotifications(Notifications()).size(), before + 1);
  EXPECT_EQ(ShownNotifications(Notifications()).back().text, "\u2B50 Morning \u2B50");
  EXPECT_EQ(AlarmManager::ShowDueReminders(), 0) << "nothing new since the last call";
  clock_->Set(LocalTime(2026, 3, 11, 20, 5));
  EXPECT_EQ(AlarmManager::ShowDueReminders(), 1);
  EXPECT_EQ(ShownNotifications(Notifications()).back().text, "\u23F0 Evening \u23F0");
}

TEST_F(AlarmTest, RemoteSettingsReplaceTheRemindersOnlyWhenGiven) {
  // At 06:00 both authored times are still ahead, so today counts in full and the schedule holds
  // 31 days times the reminders per day, 62 or 31.
  clock_->Set(LocalTime(2026, 3, 10, 6));
  auto* alarms = MakeAlarms();
  auto* remote = MakeRemote({});
  struct Case { const char* remote; size_t perDay; const char* first; };
  // The order matters, since the same managers live through all the cases: the last two check that
  // the settings given in the second stay in force.
  const Case cases[] = {
      {"O", 2, "\u2B50 Morning \u2B50"},
      {R"({"settings": [{"NotificationString": "Hide!", "Hour": 9, "Minute": 30}]})", 1, "\u2B50 Hide! \u2B50"},
      {"O", 1, "\u2B50 Hide! \u2B50"},  // the stored remote settings stay
      {"{nope", 1, "\u2B50 Hide! \u2B50"},
  };
  for (const Case& c : cases) {
    remote->SetDefault("test_android_notification_setting", c.remote);
    alarms->ApplyRemoteNotificationSetting();
    Frames(200);
    ASSERT_EQ(LocalNotifications::Scheduled().size(), 31 * c.perDay) << c.remote;
    EXPECT_EQ(LocalNotifications::Scheduled()[0].message, c.first) << c.remote;
  }
}

}  // namespace
