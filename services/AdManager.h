#pragma once
// The game's one gateway to advertising: starts the mediation network (platform/ads.h) and the
// attribution service, keeps one interstitial, one rewarded video and one app-open ad loaded,
// shows the banner, and decides by the ad rules when an interstitial or app-open ad may show.
// Callers get their answer exactly once: an interstitial's callback one frame after it closes
// (or after the call when none shows), a rewarded video's callback(true) one frame after the
// reward, (false) one frame after it closes unearned or fails to show, or at once when none is
// loaded.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "runtime/common/Singleton.h"
#include "runtime/prefs/date_time.h"

enum class BannerColor : int32_t { Black = 0, NoColor = 1 };
enum class BannerPos : int32_t {
  TopLeft = 0, TopCenter = 1, TopRight = 2, Centered = 3, CenterLeft = 4, CenterRight = 5,
  BottomLeft = 6, BottomCenter = 7, BottomRight = 8
};

// The ad rules; JSON with the field names as keys (a missing key keeps its default).
struct AdsRemoteSetting {
  bool IsUseAppOpenAd = false;
  bool IsShowBanner = false;
  BannerColor bannerColor = BannerColor::NoColor;  // JSON "BannerColor"
  BannerPos bannerPos = BannerPos::BottomCenter;   // JSON "BannerPos"
  int32_t MaxClickBanner = 3;
  bool IsRefocusShowAds = true;
  int32_t TimeBetweenRefocusShow = 5;  // wall-clock seconds
  int32_t TimeBetweenShowFull = 20;    // game seconds
  int32_t MaxClickFull = 3;
  int32_t MaxClickVideo = 3;

  std::string ToJson() const;
  // None when the text is not a JSON object, a value has the wrong type, a time or cap is
  // negative or a banner value is not one of its kind: the rules are taken whole or not at all.
  // `error` (when given) says what was wrong.
  static std::optional<AdsRemoteSetting> FromJson(const std::string& text, std::string* error = nullptr);
};

// Identifiers of one platform's deployment (empty: no network).
struct AdsIdSetting {
  std::string ATTRIBUTION_APP_TOKEN, MEDIATION_SDK_KEY, BANNER_ID, FULL_ID, REWARD_ID, AOA_ID;
};

// Counters of the current run (never stored).
struct AdsLogData {
  int32_t RewardShowNum = 0, InterstitialShowNum = 0, AOAShowNum = 0, RewardClickNum = 0,
          InterstitialClickNum = 0, AOAClickNum = 0, BannerClickNum = 0;
};

enum class AdFormat;
struct AdRevenue;

class AdManager : public ServiceSingleton<AdManager> {
 public:
  static constexpr const char* kTypeName = "AdManager";

  AdsRemoteSetting androidSetting, iosSetting;   // authored built-in rules
  AdsIdSetting androidIdSetting, iosIdSetting;   // authored identifiers
  AdsLogData LogData;
  AdsRemoteSetting curSetting;
  AdsIdSetting curIdSetting;
  bool CanInitAnalytics = false;  // the analytics / remote-configuration service may start
  std::string adsRemoteKey = "test_android";
  bool IsAdsInited = false;
  bool isAutoLoadFull = true;
  int32_t numInterShowed = 0, numRewardShowed = 0;
  int32_t curRetryFull = 0;
  float lastTimeShowFull = 0;  // game seconds
  bool isInitAOA = false;
  bool triggerCompleteMethod = false;
  int32_t currentRetryRewardedVideo = 0;
  int32_t maxRetryCount = 3;

  void SetUp() override;
  void Start() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

  // Interstitial at a placement; callback runs one frame after it closes, or one frame after the
  // call when none is shown.
  void ShowFull(const std::string& location, std::function<void()> callback);
  // Rewarded video; callback(true) when the reward was earned, false otherwise.
  void ShowRewardedVideo(const std::string& location, std::function<void(bool)> callback);
  bool IsRewardVideoAvailable() const;
  bool HaveShowFull() const;
  // Initialised and TimeBetweenShowFull game seconds since the last interstitial.
  bool CanShowFull() const;
  void ShowBanner();
  void HideBanner();
  // Shows the app-open ad if loaded; otherwise runs callback at once.
  void ShowAppOpen(int pos, std::function<void()> callback);
  bool ShowFirstOpen() const { return showFirstOpen; }
  void SetShowFirstOpen(bool value) { showFirstOpen = value; }
  bool ShowedFirstOpen() const { return showedFirstOpen; }
  bool IsAdsLeaveApp() const { return isAdsLeaveApp; }
  // Subscribed to the remote configuration's fetch-complete event: replaces the rules.
  void OnRemoteConfigReady();
  // Wall-clock time of the last foreground app-open decision.
  DateTime LastTimeRefocusShow() const { return lastTimeRefocusShow; }

 private:
  Sequence WaitForRemoteConfig();
  Sequence CompleteFullNextFrame();
  Sequence CompleteAOANextFrame();
  Sequence CompleteRewardNextFrame(bool earned);
  void OnSdkInitialised(bool ok);
  void SubscribeNetwork();
  void RequestInterstitial();
  void RequestRewardedVideo();
  void RequestBanner();
  void RequestAppOpen();
  void LoadInterstitial();
  void OnLoaded(AdFormat format, const std::string& adUnit);
  void OnLoadFailed(AdFormat format, int code, const std::string& error);
  void OnShown(AdFormat format);
  void OnClicked(AdFormat format);
  void OnHidden(AdFormat format);
  void OnShowFailed(AdFormat format, const std::string& error);
  void OnRewarded();
  void OnRevenue(const AdRevenue& revenue);
  void UseRules(const AdsRemoteSetting& rules);
  const AdsRemoteSetting& PlatformSetting() const { return androidSetting; }

  std::function<void()> OnFullClosed;
  std::function<void()> OnAOAClosed;
  std::function<void(bool)> OnCompleteMethod;
  bool showFirstOpen = false, showedFirstOpen = false, isAdsLeaveApp = false;
  DateTime lastTimeRefocusShow;
  bool remoteSubscribed = false;
  bool networkSubscribed = false;
  std::string lastPlacement;  // of the ad on screen, for its revenue
};
