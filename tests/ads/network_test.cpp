// The house ad network on its own: loading with latency and fill, the events of one show in
// order and once each, the rewarded countdown and its early close, the skip delay, the game
// standing still during a full-screen ad, failures mid-show, the banner, and its settings.
#include "tests/ads/ads_fixture.h"

#include <optional>

#include "platform/ui_rect.h"

using namespace ads_test;

namespace {

// Turns the network's callbacks into an ordered list of words, so a test can compare a whole show
// with one exact vector. An extra, missing or misplaced event then fails the comparison. Start
// binds to the network that is current at that moment, so a test that calls UseNetwork has to call
// Start again.
class NetworkTest : public AdsTest {
 protected:
  // Starts the network and records every event as a short word.
  void Start() {
    // These callbacks capture the fixture; TearDown unsets the network while the fixture is still
    // alive.
    AdCallbacks c;
    c.onLoaded = [this](AdFormat f, const std::string&) { events.push_back(Name("loaded", f)); };
    c.onLoadFailed = [this](AdFormat f, int code, const std::string& e) {
      events.push_back(Name("failed", f));
      lastCode = code;
      lastError = e;
    };
    c.onShown = [this](AdFormat f) { events.push_back(Name("shown", f)); };
    c.onClicked = [this](AdFormat f) { events.push_back(Name("clicked", f)); };
    c.onHidden = [this](AdFormat f) { events.push_back(Name("hidden", f)); };
    // Shares lastError with failed loads, so the text belongs to whichever failure came last;
    // lastCode changes on load failures alone.
    c.onShowFailed = [this](AdFormat f, const std::string& e) {
      events.push_back(Name("showfailed", f));
      lastError = e;
    };
    c.onRewarded = [this] { events.push_back("rewarded"); };
    c.onRevenue = [this](const AdRevenue& r) {
      events.push_back(Name("revenue", r.format));
      revenue = r;
    };
    AdNetwork().SetCallbacks(std::move(c));
    // Answers are collected in a list so that a second ready report would show up as a second
    // element. The wait below ends as soon as the list is not empty, so tests that start another
    // network clear it first.
    AdNetwork().Initialize("house", [this](bool ok) { ready.push_back(ok); });
    ASSERT_TRUE(Until([this] { return !ready.empty(); }, 2));
  }
  static std::string Name(const char* what, AdFormat f) { return std::string(what) + " " + AdFormatName(f); }
  // Clears the events after the load, so the test's expected list begins with the show. A failed
  // ASSERT here leaves this helper but not the calling test.
  void LoadAndWait(AdFormat f) {
    AdNetwork().Load(f, "unit");
    ASSERT_TRUE(Until([f] { return AdNetwork().IsLoaded(f); }, 2));
    events.clear();
  }

  std::vector<std::string> events;
  std::vector<bool> ready;
  int lastCode = 0;
  std::string lastError;
  std::optional<AdRevenue> revenue;
};

TEST_F(NetworkTest, LoadsTakeTheLatencyAndReadyComesOnce) {
  Start();
  Frames(60);
  EXPECT_EQ(ready, std::vector<bool>{true});
  AdNetwork().Load(AdFormat::Rewarded, "unit");
  AdNetwork().Load(AdFormat::Rewarded, "unit");  // a second request while loading is ignored
  // With a latency of 0.5 s (30 frames), 0.4 s is 24 frames and still too early; another 0.2 s
  // makes 36 and the ad is there. The 2 s after that would reveal a second load from the duplicate
  // request.
  Seconds(0.4);
  EXPECT_FALSE(AdNetwork().IsLoaded(AdFormat::Rewarded));
  Seconds(0.2);
  EXPECT_TRUE(AdNetwork().IsLoaded(AdFormat::Rewarded));
  Seconds(2);
  EXPECT_EQ(events, std::vector<std::string>{"loaded REWARDED"});
}

TEST_F(NetworkTest, ARewardedVideoRunsItsCountdownThenEarnsAndCloses) {
  Start();
  LoadAndWait(AdFormat::Rewarded);
  ASSERT_TRUE(AdNetwork().Show(AdFormat::Rewarded, "use_skill"));
  EXPECT_FALSE(AdNetwork().IsLoaded(AdFormat::Rewarded));
  EXPECT_EQ(Time::TimeScale(), 0) << "the game stands still under a full-screen ad";
  // Sampled after Show has set the scale to 0, so later readings should stay within about one
  // frame of it.
  const double gameTime = Time::GameTime();
  Seconds(2);
  ASSERT_TRUE(AdNetwork().ShownAd());
  // The video lasts 5 s, so 2 s in leaves 3; the tolerance of 0.05 s is three frames.
  EXPECT_NEAR(AdNetwork().ShownAd()->secondsLeft, 3, 0.05);
  GameObject* view = GetWorld().Find("HouseAd");
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->transform->Find("Card/Status")->gameObject->GetComponent<Text>()->GetText(), "Reward in 3 s");
  EXPECT_TRUE(view->transform->Find("Card/Progress")->gameObject->ActiveSelf());
  // A real-time timer of the game that sets the scale under the ad does not start the game.
  Time::SetTimeScale(0.5f);
  Frames(1);
  EXPECT_EQ(Time::TimeScale(), 0);
  EXPECT_NEAR(Time::GameTime(), gameTime, 1.0 / 59);
  // 2 s, one frame and 3.1 s add up to just over the 5 s length, enough to earn the reward.
  Seconds(3.1);
  EXPECT_TRUE(AdNetwork().ShownAd()->rewardEarned);
  EXPECT_EQ(view->transform->Find("Card/Status")->gameObject->GetComponent<Text>()->GetText(), "Reward earned!");
  EXPECT_TRUE(Press("CloseButton"));
  EXPECT_NEAR(Time::GameTime(), gameTime, 1.0 / 59) << "ad time is not game time";
  // Closing removes the view from the world, so the view pointer must not be used from here on.
  Frames(2);
  EXPECT_FALSE(AdNetwork().ShownAd());
  EXPECT_EQ(GetWorld().Find("HouseAd"), nullptr);
  EXPECT_EQ(Time::TimeScale(), 0.5f) << "the scale set under the ad holds after it";
  // Revenue is reported at the start of the show, ahead of the reward, and hidden comes last.
  EXPECT_EQ(events, (std::vector<std::string>{"shown REWARDED", "revenue REWARDED", "rewarded", "hidden REWARDED"}));
  ASSERT_TRUE(revenue);
  EXPECT_EQ(revenue->network, "house");
  EXPECT_EQ(revenue->value, 0);
  EXPECT_EQ(revenue->placement, "use_skill");
}

TEST_F(NetworkTest, ClosingAVideoEarlyAsksFirstAndEarnsNothing) {
  Start();
  LoadAndWait(AdFormat::Rewarded);
  ASSERT_TRUE(AdNetwork().Show(AdFormat::Rewarded, "revive"));
  Seconds(1);
  EXPECT_TRUE(Press("CloseButton"));
  Frames(1);
  ASSERT_TRUE(AdNetwork().ShownAd());
  EXPECT_TRUE(AdNetwork().ShownAd()->confirmingClose);
  // About 4 s remain here. The next 2 s pass with the question open and must leave this value
  // unchanged.
  const float left = AdNetwork().ShownAd()->secondsLeft;
  Seconds(2);
  EXPECT_FLOAT_EQ(AdNetwork().ShownAd()->secondsLeft, left) << "the countdown waits for the answer";
  EXPECT_TRUE(Press("Confirm/Box/KeepButton"));
  Seconds(1);
  EXPECT_LT(AdNetwork().ShownAd()->secondsLeft, left - 0.9f);
  EXPECT_TRUE(Press("CloseButton"));
  EXPECT_TRUE(Press("Confirm/Box/LeaveButton"));
  // Six seconds outlast the whole 5 s video, so a reward wrongly granted after leaving would still
  // land in the event list.
  Seconds(6);
  EXPECT_FALSE(AdNetwork().ShownAd());
  EXPECT_EQ(events, (std::vector<std::string>{"shown REWARDED", "revenue REWARDED", "hidden REWARDED"}));
}

TEST_F(NetworkTest, AnInterstitialClosesOnlyAfterItsSkipDelayAndCountsClicks) {
  Start();
  LoadAndWait(AdFormat::Interstitial);
  ASSERT_TRUE(AdNetwork().Show(AdFormat::Interstitial, "win"));
  Seconds(1);
  EXPECT_FALSE(Press("CloseButton")) << "not closable before the skip delay";
  EXPECT_TRUE(Press("ActionButton"));
  EXPECT_TRUE(Press("ActionButton"));
  // 1 s plus 2.1 s passes the 3 s skip delay. The two action presses before it were counted
  // separately and did not close the ad.
  Seconds(2.1);
  EXPECT_TRUE(AdNetwork().ShownAd()->closable);
  EXPECT_TRUE(Press("CloseButton"));
  Frames(1);
  EXPECT_EQ(events, (std::vector<std::string>{"shown INTER", "revenue INTER", "clicked INTER", "clicked INTER",
                                              "hidden INTER"}));
}

TEST_F(NetworkTest, LoadsFailWithoutFillOrWhenAdsAreOff) {
  struct Case {
    // The second row keeps fill at 100, so its failure can come from the switch alone and must
    // carry a different code and text.
    double fill;
    bool disabled;
    int code;
    const char* error;
  } cases[] = {{0, false, AD_ERROR_NO_FILL, "no fill"}, {100, true, AD_ERROR_DISABLED, "ads are switched off"}};
  for (const Case& c : cases) {
    HouseAdSettings s = QuickSettings();
    s.fillPercent = c.fill;
    s.disabled = c.disabled;
    UseNetwork(s);
    events.clear();
    ready.clear();
    Start();
    AdNetwork().Load(AdFormat::AppOpen, "unit");
    // One second covers the 0.5 s latency and leaves time for a repeated failure to appear, which
    // the single expected event rules out.
    Seconds(1);
    EXPECT_EQ(events, std::vector<std::string>{"failed APPOPEN"}) << c.error;
    EXPECT_EQ(lastCode, c.code);
    EXPECT_EQ(lastError, c.error);
    EXPECT_FALSE(AdNetwork().IsLoaded(AdFormat::AppOpen));
  }
}

TEST_F(NetworkTest, FillDrawsFollowTheSeed) {
  auto draws = [this](uint64_t seed) {
    HouseAdSettings s = QuickSettings();
    s.fillPercent = 50;
    // Zero latency lets each load settle within the one frame stepped after it, filled or not.
    s.latencySeconds = 0;
    s.seed = seed;
    UseNetwork(s);
    ready.clear();
    Start();
    std::string filled;
    for (int i = 0; i < 40; ++i) {
      events.clear();
      AdNetwork().Load(AdFormat::Interstitial, "unit");
      Frames(1);
      filled += AdNetwork().IsLoaded(AdFormat::Interstitial) ? '1' : '0';
      // A filled ad is shown and closed so that the next Load starts without one and makes a new
      // draw. The 3.1 s pass the 3 s skip delay, without which the close press would be refused.
      if (AdNetwork().IsLoaded(AdFormat::Interstitial)) {
        AdNetwork().Show(AdFormat::Interstitial, "p");
        Seconds(3.1);
        Press("CloseButton");
        Frames(1);
      }
    }
    return filled;
  };
  const std::string a = draws(7), b = draws(7), c = draws(8);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  // Half of 40 draws is 20, so 9 to 31 fills are accepted. The seeds are fixed, which makes the
  // outcome repeatable.
  const auto ones = std::count(a.begin(), a.end(), '1');
  EXPECT_GT(ones, 8);
  EXPECT_LT(ones, 32);
}

TEST_F(NetworkTest, AShowThatCannotHappenSaysSoAndAnAdLostMidShowStillCloses) {
  Start();
  // A refused show is reported twice: by the return value and by a show-failed event.
  EXPECT_FALSE(AdNetwork().Show(AdFormat::Rewarded, "revive"));
  Frames(1);
  EXPECT_EQ(events, std::vector<std::string>{"showfailed REWARDED"});
  EXPECT_EQ(lastError, "no ad loaded");

  // The ad on screen destroyed from outside: it ends as closed, and the game goes on.
  LoadAndWait(AdFormat::Rewarded);
  ASSERT_TRUE(AdNetwork().Show(AdFormat::Rewarded, "revive"));
  Frames(1);
  // Removes the view one frame into the video. The hidden event and the time scale must still come
  // back without a close press, and no reward is given.
  GetWorld().Destroy(GetWorld().Find("HouseAd"));
  Frames(2);
  EXPECT_FALSE(AdNetwork().ShownAd());
  EXPECT_EQ(Time::TimeScale(), 1);
  EXPECT_EQ(events, (std::vector<std::string>{"shown REWARDED", "revenue REWARDED", "hidden REWARDED"}));

  // A template that cannot be drawn: the show fails and the game is not paused.
  HouseAdSettings s = QuickSettings();
  s.viewTemplate = "GUI/NoSuchAd";
  UseNetwork(s);
  ready.clear();
  Start();
  // Loading succeeds despite the bad template; the failure surfaces in Show, with neither a shown
  // nor a revenue event.
  LoadAndWait(AdFormat::Interstitial);
  EXPECT_FALSE(AdNetwork().Show(AdFormat::Interstitial, "win"));
  Frames(1);
  EXPECT_EQ(events, std::vector<std::string>{"showfailed INTER"});
  EXPECT_EQ(Time::TimeScale(), 1);
  EXPECT_FALSE(errors.empty());
}

TEST_F(NetworkTest, TheBannerSitsWhereItIsToldAndCountsItsImpressionsAndClicks) {
  Start();
  AdNetwork().CreateBanner("banner", BannerPlacement::TopLeft, 350, Color(0, 0, 0, 1));
  AdNetwork().ShowBanner(true);
  EXPECT_FALSE(AdNetwork().BannerVisible()) << "not before it has loaded";
  // The earlier ShowBanner(true) is remembered: once the 0.5 s latency has passed, the banner
  // appears without a second request.
  Seconds(0.6);
  ASSERT_TRUE(AdNetwork().BannerVisible());
  GameObject* banner = GetWorld().Find("HouseBanner");
  ASSERT_NE(banner, nullptr);
  auto* strip = banner->transform->Find("Strip")->gameObject->GetComponent<RectTransform>();
  // Anchor (0, 1) is the top left corner, as y grows upwards.
  EXPECT_EQ(strip->AnchorMin(), Vector2(0, 1));
  EXPECT_EQ(strip->SizeDelta().x, 350);
  EXPECT_EQ(banner->transform->Find("Strip")->gameObject->GetComponent<Image>()->GetColor(), Color(0, 0, 0, 1));
  banner->transform->Find("Strip")->gameObject->GetComponent<Button>()->Press();
  AdNetwork().ShowBanner(true);  // still the same showing
  Frames(1);
  AdNetwork().ShowBanner(false);
  EXPECT_FALSE(AdNetwork().BannerVisible());
  // Showing again after a hide counts as a new impression, hence the second revenue event; the
  // repeated ShowBanner(true) above added none.
  AdNetwork().ShowBanner(true);
  Frames(1);
  EXPECT_EQ(events, (std::vector<std::string>{"loaded BANNER", "revenue BANNER", "clicked BANNER", "revenue BANNER"}));
}

TEST_F(NetworkTest, SettingsOutOfRangeAreRefusedByName) {
  // Pairs of input and exact message. Range errors give the value and its limits, and an unknown
  // key such as "fill" is refused rather than ignored.
  const std::pair<const char*, const char*> bad[] = {
      {R"({"fillPercent": 150})", "fillPercent is 150, out of range (0 to 100 %)"},
      {R"({"latencySeconds": -1})", "latencySeconds is -1, out of range (0 to 60 s)"},
      {R"({"videoSeconds": "long"})", "videoSeconds must be a number"},
      {R"({"adList": ""})", "adList must be a resource path"},
      {R"({"fill": 50})", "unknown setting fill"},
      {"[1, 2]", "expected a JSON object"},
  };
  for (auto [text, message] : bad) {
    std::string error;
    EXPECT_FALSE(ParseHouseAdSettings(text, error)) << text;
    EXPECT_EQ(error, message);
  }
  std::string error;
  auto s = ParseHouseAdSettings(R"({"fillPercent": 40, "videoSeconds": 8})", error);
  // Stops the test before the optional is dereferenced. A setting absent from the text keeps its
  // default, as the latency check shows.
  ASSERT_TRUE(s);
  EXPECT_EQ(s->fillPercent, 40);
  EXPECT_EQ(s->videoSeconds, 8);
  EXPECT_EQ(s->latencySeconds, HouseAdSettings{}.latencySeconds);
}

}  // namespace
