// The ad manager's rules on the house network and the headless clock: answers to callers (once,
// at the right frame), the spacing of interstitials on game time, click caps, load back-off and
// retries, the banner's rules, the app-open ad at start and on resume, rules as JSON taken whole
// or not at all, revenue reports, and a skill button that grants only an earned video.
#include "tests/ads/ads_fixture.h"

#include <optional>

#include "match/gui/SkillCallerVesmar.h"
#include "platform/attribution.h"
#include "platform/social.h"
#include "platform/ui_rect.h"
#include "services/AdManager.h"
#include "services/LogEventManager.h"
#include "services/RemoteConfigManager.h"

using namespace ads_test;
using namespace std::chrono_literals;

namespace {

// Forwards to the house network, keeping the game time of every load request.
class CountingNetwork final : public IAdNetwork {
 public:
  // The parameter hides the member of the same name: the initialiser moves from the parameter into
  // the member.
  explicit CountingNetwork(std::unique_ptr<IAdNetwork> inner) : inner(std::move(inner)) {}
  void Initialize(const std::string& key, std::function<void(bool)> ready) override { inner->Initialize(key, std::move(ready)); }
  bool IsInitialized() const override { return inner->IsInitialized(); }
  void SetCallbacks(AdCallbacks c) override { inner->SetCallbacks(std::move(c)); }
  void Load(AdFormat f, const std::string& unit) override {
    // The format's number is the index, so it must stay within the four slots of loads; the tests
    // read slot 0 for interstitials and slot 1 for rewarded videos. The time is noted before
    // forwarding, so it is the moment of the request even if the inner network answers at once.
    loads[static_cast<int>(f)].push_back(Time::GameTime());
    inner->Load(f, unit);
  }
  bool IsLoaded(AdFormat f) const override { return inner->IsLoaded(f); }
  bool Show(AdFormat f, const std::string& p) override { return inner->Show(f, p); }
  void CreateBanner(const std::string& u, BannerPlacement p, float w, const Color& c) override {
    // Keeps the arguments of the latest call; an empty bannerPlacement means that no banner was
    // created.
    bannerPlacement = p;
    bannerWidth = w;
    bannerColour = c;
    inner->CreateBanner(u, p, w, c);
  }
  void ShowBanner(bool s) override { inner->ShowBanner(s); }
  bool BannerVisible() const override { return inner->BannerVisible(); }
  std::optional<ShownAdState> ShownAd() const override { return inner->ShownAd(); }
  // Fixed answers instead of forwarded ones, so the tests don't depend on the inner network's idea
  // of the device. EveryImpressionReportsItsRevenue looks for this "ZZ" in the event.
  bool IsTablet() const override { return false; }
  std::string CountryCode() const override { return "ZZ"; }

  std::unique_ptr<IAdNetwork> inner;
  std::vector<double> loads[4];
  std::optional<BannerPlacement> bannerPlacement;
  float bannerWidth = 0;
  Color bannerColour;
};

// Puts a counting wrapper around the house network before each test. A test then builds its
// manager with MakeAds, plays the part of the viewer with WatchTo, and reads the requests made
// from net.
class AdManagerTest : public AdsTest {
 protected:
  void SetUp() override {
    AdsTest::SetUp();
    Network(QuickSettings());
  }
  CountingNetwork* Network(HouseAdSettings settings) {
    auto counting = std::make_unique<CountingNetwork>(CreateHouseAdNetwork(std::move(settings)));
    // The raw pointer is taken before ownership moves to SetAdNetwork. It refers to the latest
    // network installed, so a reference into its loads must not be kept across another call of
    // Network.
    net = counting.get();
    SetAdNetwork(std::move(counting));
    return net;
  }
  // An ad manager with the deployment's identifiers and `rules` built in.
  AdManager* MakeAds(AdsRemoteSetting rules = {}) {
    // Comes before the ad manager, because LogEventManager::Send drops events while no manager
    // exists. The search by name avoids making a second one when a test calls MakeAds again in the
    // same world.
    if (!GetWorld().Find("LogEventManager")) GetWorld().CreateObject("LogEventManager")->AddComponent<LogEventManager>();
    GameObject* go = GetWorld().CreateObject("AdManager");
    // The object stays inactive until the rules and identifiers are filled in, so the manager
    // starts up with them and not with the defaults.
    go->SetActive(false);
    auto* ads = go->AddComponent<AdManager>();
    ads->androidSetting = rules;
    ads->androidIdSetting = {"token", "house", "banner", "inter", "reward", "aoa"};
    go->SetActive(true);
    Until([ads] { return ads->IsAdsInited; }, 2);
    return ads;
  }
  // With end set, waits until the reward is earned and then closes the ad; without it, closes as
  // soon as the ad allows and confirms leaving if asked. Answers false when no ad appears or a
  // button can't be pressed.
  bool WatchTo(bool end) {
    if (!Until([] { return AdNetwork().ShownAd().has_value(); }, 1)) return false;
    if (end) {
      Until([] { return AdNetwork().ShownAd()->closable && AdNetwork().ShownAd()->rewardEarned; }, 10);
      return Press("CloseButton");
    }
    Until([] { return AdNetwork().ShownAd()->closable; }, 10);
    Press("CloseButton");
    // The ad may already be gone after the close button, so ShownAd is tested before it is read.
    if (AdNetwork().ShownAd() && AdNetwork().ShownAd()->confirmingClose) return Press("Confirm/Box/LeaveButton");
    return true;
  }
  CountingNetwork* net = nullptr;
};

TEST_F(AdManagerTest, ARewardedVideoAnswersOnceAndOnTime) {
  AdManager* ads = MakeAds();
  ASSERT_TRUE(Until([ads] { return ads->IsRewardVideoAvailable(); }, 2));
  struct Case {
    bool watchToEnd;
    bool answer;
  };
  // Each pass needs a freshly loaded video, hence the wait at its start. The first pass earns the
  // reward and expects true, the second leaves early and expects false.
  for (Case c : {Case{true, true}, Case{false, false}}) {
    ASSERT_TRUE(Until([ads] { return ads->IsRewardVideoAvailable(); }, 2));
    std::vector<bool> answers;
    ads->ShowRewardedVideo("use_skill", [&](bool earned) { answers.push_back(earned); });
    EXPECT_TRUE(answers.empty()) << "a shown video answers later";
    ASSERT_TRUE(AdNetwork().ShownAd());
    if (c.watchToEnd) {
      // The answer comes one frame after the reward, while the video is still on screen.
      Until([] { return AdNetwork().ShownAd()->rewardEarned; }, 6);
      EXPECT_TRUE(answers.empty());
      Frames(2);
      EXPECT_EQ(answers, std::vector<bool>{true});
      ASSERT_TRUE(Press("CloseButton"));
    } else {
      ASSERT_TRUE(WatchTo(false));
      Frames(1);  // the network raises the close
      EXPECT_TRUE(answers.empty());
      Frames(1);
    }
    // Long enough for a second answer to turn up while the vector that the callback writes to
    // still exists.
    Frames(30);
    EXPECT_EQ(answers, std::vector<bool>{c.answer}) << "exactly one answer";
  }
  // Both videos were shown, but only the one watched to its reward adds to numRewardShowed.
  EXPECT_EQ(ads->LogData.RewardShowNum, 2);
  EXPECT_EQ(ads->numRewardShowed, 1);

  // Nothing loaded: false before the call returns, and a load starts.
  HouseAdSettings empty = QuickSettings();
  // With a fill of 0 no request gets an ad. The world is reset first, so the earlier manager is
  // gone and ads has to be assigned again.
  empty.fillPercent = 0;
  ResetWorld();
  Network(empty);
  ads = MakeAds();
  // An optional tells a callback that was not called from one that answered false; only the latter
  // passes the check.
  std::optional<bool> answer;
  const size_t loadsBefore = net->loads[1].size();
  ads->ShowRewardedVideo("revive", [&](bool earned) { answer = earned; });
  EXPECT_EQ(answer, false);
  EXPECT_GT(net->loads[1].size(), loadsBefore);
}

TEST_F(AdManagerTest, InterstitialsKeepTheirSpacingOnGameTime) {
  AdsRemoteSetting rules;
  rules.TimeBetweenShowFull = 20;
  AdManager* ads = MakeAds(rules);
  ASSERT_TRUE(Until([ads] { return ads->HaveShowFull(); }, 2));
  int closed = 0;
  ads->ShowFull("win", [&] { ++closed; });  // allowed at once after start
  ASSERT_TRUE(AdNetwork().ShownAd());
  ASSERT_TRUE(WatchTo(false));
  EXPECT_EQ(closed, 0);
  Frames(3);
  EXPECT_EQ(closed, 1);

  ASSERT_TRUE(Until([ads] { return ads->HaveShowFull(); }, 2));
  // Game time since the first ad: about 10 s here, still about 10 s after the 30 paused seconds,
  // and just over 20 s after the final 10.1. Only the last call meets the spacing of 20.
  Seconds(10);
  ads->ShowFull("lose", [&] { ++closed; });
  EXPECT_FALSE(AdNetwork().ShownAd()) << "10 s of game time is too soon";
  EXPECT_EQ(closed, 1) << "not within the call";
  Frames(1);
  EXPECT_EQ(closed, 2) << "the callback runs in the next frame";

  // A paused game does not run the spacing down.
  Time::SetTimeScale(0);
  Seconds(30);
  Time::SetTimeScale(1);
  ads->ShowFull("lose", nullptr);
  EXPECT_FALSE(AdNetwork().ShownAd());
  // The two refused calls must not restart the spacing: counted from the latest refusal, only 10.1
  // s would have passed and the ad would be held back.
  Seconds(10.1);
  ads->ShowFull("lose", [&] { ++closed; });
  EXPECT_TRUE(AdNetwork().ShownAd()) << "20 s of game time have passed";
  ASSERT_TRUE(WatchTo(false));
  Frames(3);
  EXPECT_EQ(closed, 3);
  // Three callbacks ran, but the refused calls showed nothing and so don't count as shows.
  EXPECT_EQ(ads->LogData.InterstitialShowNum, 2);
}

TEST_F(AdManagerTest, TwoCallsInOneFrameAnswerOnlyTheLater) {
  AdManager* ads = MakeAds();
  int first = 0, second = 0;
  ads->ShowFull("win", [&] { ++first; });  // not loaded yet: completes next frame
  // The second call replaces the pending callback of the first, which is dropped and not run
  // later.
  ads->ShowFull("lose", [&] { ++second; });
  Frames(3);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

TEST_F(AdManagerTest, ClickCapsStopRequests) {
  AdsRemoteSetting rules;
  // No spacing, so the click cap is the only rule that can stop the ads in this test.
  rules.TimeBetweenShowFull = 0;
  rules.MaxClickFull = 3;
  AdManager* ads = MakeAds(rules);
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(Until([ads] { return ads->HaveShowFull(); }, 2)) << i;
    ads->ShowFull("win", nullptr);
    // The click comes while the ad is on screen; WatchTo then closes it, and the next round waits
    // for another load.
    ASSERT_TRUE(Press("ActionButton"));
    ASSERT_TRUE(WatchTo(false));
    Frames(2);
  }
  EXPECT_EQ(ads->LogData.InterstitialClickNum, 3);
  // Counted after the third ad has closed, so a reload triggered by that close would show up as an
  // extra request.
  const size_t loads = net->loads[0].size();
  Seconds(5);
  EXPECT_EQ(net->loads[0].size(), loads) << "no interstitial is requested after the third click";
  EXPECT_FALSE(ads->HaveShowFull());
}

TEST_F(AdManagerTest, LoadFailuresBackOffOrRetry) {
  HouseAdSettings empty = QuickSettings();
  empty.fillPercent = 0;
  // Without latency a request fails almost at once, so the gaps between requests are the back-off
  // alone.
  empty.latencySeconds = 0;
  Network(empty);
  MakeAds();
  // Requests fall at about 0, 2, 6, 14 and 30 s. A further doubling would put the next one at 62
  // s, so 40 s covers the four gaps checked below.
  Seconds(40);
  // Interstitial: again after 2, 4, 8 and 16 s of game time.
  const auto& inter = net->loads[0];
  ASSERT_GE(inter.size(), 5u);
  for (size_t i = 1; i < 5; ++i) EXPECT_NEAR(inter[i] - inter[i - 1], std::pow(2.0, static_cast<double>(i)), 0.1) << i;
  // Rewarded: three retries at once, then no more until asked.
  EXPECT_EQ(net->loads[1].size(), 4u);
}

TEST_F(AdManagerTest, TheBannerFollowsItsRules) {
  AdsRemoteSetting rules;
  rules.IsShowBanner = true;
  rules.bannerPos = BannerPos::TopCenter;
  rules.bannerColor = BannerColor::Black;
  rules.MaxClickBanner = 3;
  AdManager* ads = MakeAds(rules);
  ASSERT_TRUE(net->bannerPlacement);
  EXPECT_EQ(*net->bannerPlacement, BannerPlacement::TopCenter);
  // The banner is created during start-up, before ShowBanner is called, so its placement, width
  // and colour can be checked already.
  EXPECT_EQ(net->bannerWidth, 350);
  EXPECT_EQ(net->bannerColour, Color(0, 0, 0, 1));
  ads->ShowBanner();
  ASSERT_TRUE(Until([] { return AdNetwork().BannerVisible(); }, 2));
  GameObject* banner = GetWorld().Find("HouseBanner");
  for (int i = 0; i < 3; ++i) {
    banner->transform->Find("Strip")->gameObject->GetComponent<Button>()->Press();
    Frames(1);
  }
  EXPECT_EQ(ads->LogData.BannerClickNum, 3);
  EXPECT_FALSE(AdNetwork().BannerVisible()) << "hidden at the third click";
  // Emptied so that the search below finds only what this call logs.
  lines.clear();
  ads->ShowBanner();
  Frames(1);
  EXPECT_FALSE(AdNetwork().BannerVisible());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Can't Request Banner"), lines.end());

  // Switched off by the rules (on a first start, so the built-in ones): never shown.
  ResetWorld();
  SetPreferences(CreateMemoryPreferences());
  Network(QuickSettings());
  ads = MakeAds();
  lines.clear();
  ads->ShowBanner();
  Seconds(1);
  EXPECT_FALSE(AdNetwork().BannerVisible());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Can't Show Banner"), lines.end());
}

TEST_F(AdManagerTest, AppOpenAdsShowAtStartAndOnResume) {
  AdsRemoteSetting rules;
  rules.IsUseAppOpenAd = true;
  rules.TimeBetweenRefocusShow = 5;
  AdManager* ads = MakeAds(rules);
  // The flag turns true only once the start-up ad has closed, as checked further down; while the
  // ad is on screen it is not yet set.
  EXPECT_FALSE(ads->ShowedFirstOpen());
  ASSERT_TRUE(Until([] { return AdNetwork().ShownAd().has_value(); }, 2)) << "the start-up ad shows once loaded";
  EXPECT_EQ(AdNetwork().ShownAd()->format, AdFormat::AppOpen);
  EXPECT_TRUE(ads->ShowFirstOpen());
  EXPECT_TRUE(ads->CanInitAnalytics);
  ASSERT_TRUE(WatchTo(false));
  Frames(3);
  EXPECT_TRUE(ads->ShowedFirstOpen());
  ASSERT_TRUE(Until([] { return AdNetwork().IsLoaded(AdFormat::AppOpen); }, 2)) << "the next one is loaded";

  // Back from an ad that left the app: nothing; the next return after 5 s shows one.
  wallClock->Advance(10s);
  GetWorld().SetApplicationPaused(true);
  GetWorld().SetApplicationPaused(false);
  EXPECT_FALSE(AdNetwork().ShownAd()) << "the app was left because of an ad";
  wallClock->Advance(10s);
  // Resumes a second time without an ad having sent the player away, so the spacing alone decides
  // and 10 s satisfies it.
  GetWorld().SetApplicationPaused(false);
  ASSERT_TRUE(AdNetwork().ShownAd());
  EXPECT_EQ(AdNetwork().ShownAd()->format, AdFormat::AppOpen);
  ASSERT_TRUE(WatchTo(false));
  Frames(2);
  // Too soon after the last decision: nothing.
  wallClock->Advance(2s);
  // Only 2 of the required 5 s have passed.
  GetWorld().SetApplicationPaused(false);
  EXPECT_FALSE(AdNetwork().ShownAd());
}

TEST_F(AdManagerTest, RulesAreTakenWholeOrNotAtAll) {
  AdsRemoteSetting rules;
  rules.TimeBetweenShowFull = 15;
  // Covers broken JSON, a wrong type beside a valid key, negative numbers, a number in place of a
  // boolean, an unknown banner position and a fraction. In the second text the valid 40 must not
  // be taken over when "three" is refused.
  const char* bad[] = {
      "{broken",
      R"({"TimeBetweenShowFull": 40, "MaxClickFull": "three"})",
      R"({"TimeBetweenShowFull": -5})",
      R"({"MaxClickVideo": -1})",
      R"({"IsShowBanner": 1})",
      R"({"BannerPos": 12})",
      R"({"TimeBetweenShowFull": 2.5})",
  };
  AdManager* ads = MakeAds(rules);
  auto* remote = GetWorld().CreateObject("RemoteConfigManager")->AddComponent<RemoteConfigManager>();
  for (const char* text : bad) {
    // Cleared for each text, so the count below means one error line per refused text.
    errors.clear();
    std::string why;
    EXPECT_FALSE(AdsRemoteSetting::FromJson(text, &why)) << text;
    EXPECT_FALSE(why.empty());
    remote->SetDefault(ads->adsRemoteKey, text);
    // Called directly, so no fetch has to complete for the new text to be taken up.
    ads->OnRemoteConfigReady();
    // 15 comes from the built-in rules above and 3 is the default of MaxClickFull, so neither has
    // been changed by the refused text.
    EXPECT_EQ(ads->curSetting.TimeBetweenShowFull, 15) << text;
    EXPECT_EQ(ads->curSetting.MaxClickFull, 3) << text;
    EXPECT_EQ(errors.size(), 1u) << text;
    // The stored rules must survive as well, or the next start would load the refused text.
    EXPECT_EQ(AdsRemoteSetting::FromJson(Preferences().GetString("AdsSetting"))->TimeBetweenShowFull, 15);
  }
  remote->SetDefault(ads->adsRemoteKey, R"({"TimeBetweenShowFull": 40})");
  ads->OnRemoteConfigReady();
  EXPECT_EQ(ads->curSetting.TimeBetweenShowFull, 40);
  EXPECT_EQ(ads->curSetting.MaxClickFull, 3) << "a key left out keeps its default";
}

TEST_F(AdManagerTest, EveryImpressionReportsItsRevenue) {
  AdManager* ads = MakeAds();
  ASSERT_TRUE(Until([ads] { return ads->IsRewardVideoAvailable(); }, 2));
  // A null callback is allowed; the impression has to be reported whether or not the caller wants
  // an answer.
  ads->ShowRewardedVideo("use_skill", nullptr);
  ASSERT_TRUE(WatchTo(true));
  Frames(2);
  // The loop ends on the latest impression. The pointer leads into the manager's list of held
  // events, so no frame may run between finding it and reading it.
  const AnalyticsEvent* impression = nullptr;
  for (const AnalyticsEvent& e : LogEventManager::Ins()->HeldEvents())
    if (e.name == "ad_impression") impression = &e;
  ASSERT_NE(impression, nullptr);
  EXPECT_EQ(impression->Find("ad_source")->Text(), "house");
  EXPECT_EQ(impression->Find("value")->Text(), "0");
  EXPECT_EQ(impression->Find("placement")->Text(), "use_skill");
  EXPECT_EQ(impression->Find("ad_format")->Text(), "REWARDED");
  EXPECT_EQ(impression->Find("country_code")->Text(), "ZZ");
  ASSERT_TRUE(Attribution().Started());
  EXPECT_FALSE(RecordedOptions(Attribution()).sandbox) << "production";
  EXPECT_EQ(RecordedOptions(Attribution()).logLevel, "Info");
  EXPECT_EQ(RecordedDataProcessingOptions(Social()), std::vector<std::string>{"LDU"});
  EXPECT_TRUE(Social().IsInitialized());
  ASSERT_FALSE(RecordedRevenue(Attribution()).empty());
  EXPECT_EQ(RecordedRevenue(Attribution()).back().network, "house");
  EXPECT_EQ(RecordedRevenue(Attribution()).back().source, LogEventManager::AD_PLATFORM);
}

TEST_F(AdManagerTest, ASkillIsGrantedOnlyByAWatchedVideo) {
  MakeAds();
  ASSERT_TRUE(Until([] { return AdManager::Ins()->IsRewardVideoAvailable(); }, 2));
  GameObject* go = GetWorld().CreateObject("Scan");
  // Inactive until useAds is set, so the button starts up as one that asks for a video.
  go->SetActive(false);
  go->AddComponent<RectTransform>();
  auto* button = go->AddComponent<Button>();
  auto* skill = go->AddComponent<SkillCallerVesmar>();
  skill->useAds = true;
  go->SetActive(true);
  int used = 0;
  // CanUse agrees every time, which leaves the video as the only thing that can prevent a use.
  skill->SetUp(30, 30, "scan").OnUse([&] { ++used; }).CanUse([] { return true; });

  button->Press();
  ASSERT_TRUE(WatchTo(false));
  Frames(3);
  EXPECT_EQ(used, 0) << "closed early: nothing";
  EXPECT_FALSE(skill->IsReloading);

  // The closed video has been used up, so the second press has to wait for another to load.
  ASSERT_TRUE(Until([] { return AdManager::Ins()->IsRewardVideoAvailable(); }, 2));
  button->Press();
  ASSERT_TRUE(WatchTo(true));
  Frames(3);
  EXPECT_EQ(used, 1);
  EXPECT_TRUE(skill->IsReloading) << "the cooldown runs after a granted use";
}

}  // namespace
