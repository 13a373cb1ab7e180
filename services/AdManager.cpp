/*
 * Runs the ads of the game: loads them, shows them within the limits of the rules, and answers the
 * caller when an ad has closed or could not be shown. SetUp takes the rules from preferences or
 * the built-in ones, starts the network and waits for the remote rules, which replace and store
 * them when valid. The Show methods park a callback in a member; the network's events come back
 * through the On methods, which load the next ad and start a completion that calls it. The click
 * counters, isAdsLeaveApp and triggerCompleteMethod link these steps.
 */
#include "services/AdManager.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/ads.h"
#include "platform/attribution.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "platform/preferences.h"
#include "platform/social.h"
#include "platform/time.h"
#include "services/LogEventManager.h"
#include "services/RemoteConfigManager.h"

namespace {
constexpr const char* ADS_SETTING = "AdsSetting";
constexpr const char* LAST_TIME_REFOCUS_SHOW = "LastTimeRefocusShow";
constexpr const char* NUM_INTER_SHOWED = "NumInterShowed";
constexpr const char* NUM_REWARD_SHOWED = "NumRewardShowed";
// Passed as the default when preferences are read, so getting it back means nothing is stored. A
// remote value equal to it counts as absent too.
constexpr const char* NO_VALUE = "O";

// Takes one field when present; false (with `error`) when its value has the wrong type or range.
template <class T> bool Take(const Json& j, const char* key, T& out, std::string& error) {
  auto it = j.find(key);
  // An absent key leaves the built-in default in place, so a partial set of rules is accepted.
  if (it == j.end()) return true;
  if constexpr (std::is_same_v<T, bool>) {
    if (!it->is_boolean()) return error = std::string(key) + " must be true or false", false;
    out = it->get<bool>();
  } else {
    if (!it->is_number_integer()) return error = std::string(key) + " must be a whole number", false;
    // Read as 64 bits so that a value such as 3000000000 is refused by the range test instead of
    // being cut down to 32 bits. The two enums have tighter limits, 1 and 8, so the cast below
    // gives a value in their range.
    const int64_t v = it->get<int64_t>();
    int64_t max = std::numeric_limits<int32_t>::max();
    if constexpr (std::is_same_v<T, BannerColor>) max = 1;
    if constexpr (std::is_same_v<T, BannerPos>) max = 8;
    if (v < 0 || v > max) return error = std::string(key) + " is " + std::to_string(v) + ", out of range (0 to " + std::to_string(max) + ")", false;
    out = static_cast<T>(v);
  }
  return true;
}

// The round-trip text of a UTC instant: 2026-12-23T03:04:18.0000000Z.
std::string RoundTripText(const DateTime& date) {
  // The ticks are relabelled as UTC, not converted. ParseRoundTrip relabels them as local in the
  // same way, so the tick count comes back as it was written.
  DateTime utc{date.ticks, DateTimeKind::Utc};
  CalendarFields f = utc.Calendar();
  char buf[40];
  // The fraction is padded to seven digits, one per tick: 5 ticks become .0000005. ParseRoundTrip
  // adds the digits straight to the ticks, so a shorter fraction would be read wrongly.
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%07lldZ", f.year, f.month, f.day, f.hour, f.minute,
                f.second, static_cast<long long>(f.subsecondTicks));
  return buf;
}
std::optional<DateTime> ParseRoundTrip(const std::string& text) {
  int y, mo, d, h, mi, s;
  long long frac = 0;
  // All seven numbers must be read. The no-value text yields none of them, so a missing preference
  // ends here as well.
  if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d.%7lldZ", &y, &mo, &d, &h, &mi, &s, &frac) != 7)
    return std::nullopt;
  DateTime date = DateTime::FromUtc(y, mo, d, h, mi, s);
  date.ticks += frac;
  date.kind = DateTimeKind::Local;
  return date;
}

ComponentType::Setter SettingField(AdsRemoteSetting AdManager::*member) {
  return [member](Component* c, const Json& j, LoadContext&) -> std::string {
    if (!j.is_object()) return "expected the ad rules as an object";
    std::string error;
    // Turned back into text so that scene data passes the same type and range checks as the remote
    // rules. The member is assigned after parsing has succeeded, so a refused object leaves it as
    // it was.
    auto parsed = AdsRemoteSetting::FromJson(j.dump(), &error);
    if (!parsed) return error;
    static_cast<AdManager*>(c)->*member = *parsed;
    return {};
  };
}
ComponentType::Setter IdField(AdsIdSetting AdManager::*member) {
  return [member](Component* c, const Json& j, LoadContext&) -> std::string {
    if (!j.is_object()) return "expected the ad identifiers as an object";
    // Filled from scratch and assigned whole: an identifier that is missing or not a string ends
    // up empty, whatever the member held before.
    AdsIdSetting ids;
    for (auto [key, field] : {std::pair{"ATTRIBUTION_APP_TOKEN", &AdsIdSetting::ATTRIBUTION_APP_TOKEN},
                              std::pair{"MEDIATION_SDK_KEY", &AdsIdSetting::MEDIATION_SDK_KEY},
                              std::pair{"BANNER_ID", &AdsIdSetting::BANNER_ID}, std::pair{"FULL_ID", &AdsIdSetting::FULL_ID},
                              std::pair{"REWARD_ID", &AdsIdSetting::REWARD_ID}, std::pair{"AOA_ID", &AdsIdSetting::AOA_ID}})
      if (auto it = j.find(key); it != j.end() && it->is_string()) ids.*field = it->get<std::string>();
    static_cast<AdManager*>(c)->*member = ids;
    return {};
  };
}
}  // namespace

HIDEOUT_COMPONENT(AdManager) {
  type.CustomField("androidSetting", SettingField(&AdManager::androidSetting));
  type.CustomField("iosSetting", SettingField(&AdManager::iosSetting));
  type.CustomField("androidIdSetting", IdField(&AdManager::androidIdSetting));
  type.CustomField("iosIdSetting", IdField(&AdManager::iosIdSetting));
  type.Field("adsRemoteKey", &AdManager::adsRemoteKey);
  type.Field("isAutoLoadFull", &AdManager::isAutoLoadFull);
}

// These keys must match the ones FromJson reads, because SetUp loads this text again on a later
// start. The enums are written as whole numbers, which is the form Take expects.
std::string AdsRemoteSetting::ToJson() const {
  Json j;
  j["IsUseAppOpenAd"] = IsUseAppOpenAd;
  j["IsShowBanner"] = IsShowBanner;
  j["BannerColor"] = static_cast<int>(bannerColor);
  j["BannerPos"] = static_cast<int>(bannerPos);
  j["MaxClickBanner"] = MaxClickBanner;
  j["IsRefocusShowAds"] = IsRefocusShowAds;
  j["TimeBetweenRefocusShow"] = TimeBetweenRefocusShow;
  j["TimeBetweenShowFull"] = TimeBetweenShowFull;
  j["MaxClickFull"] = MaxClickFull;
  j["MaxClickVideo"] = MaxClickVideo;
  return j.dump();
}

std::optional<AdsRemoteSetting> AdsRemoteSetting::FromJson(const std::string& text, std::string* errorOut) {
  std::string error;
  // With exceptions turned off, bad text gives a discarded value, which is tested below.
  Json j = Json::parse(text, nullptr, false);
  AdsRemoteSetting s;
  bool ok = !j.is_discarded() && j.is_object();
  if (!ok) error = "not a JSON object";
  // The chain stops at the first bad field, so the error names that one. The half-filled rules are
  // then dropped as a whole.
  ok = ok && Take(j, "IsUseAppOpenAd", s.IsUseAppOpenAd, error) && Take(j, "IsShowBanner", s.IsShowBanner, error) &&
       Take(j, "BannerColor", s.bannerColor, error) && Take(j, "BannerPos", s.bannerPos, error) &&
       Take(j, "MaxClickBanner", s.MaxClickBanner, error) && Take(j, "IsRefocusShowAds", s.IsRefocusShowAds, error) &&
       Take(j, "TimeBetweenRefocusShow", s.TimeBetweenRefocusShow, error) &&
       Take(j, "TimeBetweenShowFull", s.TimeBetweenShowFull, error) && Take(j, "MaxClickFull", s.MaxClickFull, error) &&
       Take(j, "MaxClickVideo", s.MaxClickVideo, error);
  if (!ok) {
    if (errorOut) *errorOut = error;
    return std::nullopt;
  }
  return s;
}

// ---------------------------------------------------------------------------------------------
// Start-up

void AdManager::SetUp() {
  const std::string stored = Preferences().GetString(ADS_SETTING, NO_VALUE);
  Log::Info("[AdManager] AdsSetting " + stored);
  std::string error;
  std::optional<AdsRemoteSetting> parsed = stored == NO_VALUE ? std::nullopt : AdsRemoteSetting::FromJson(stored, &error);
  if (!parsed) {
    if (stored != NO_VALUE) Log::Error("[AdManager] stored AdsSetting refused (" + error + "); using the built-in rules");
    // Covers both nothing stored and stored text that was refused. Writing the built-in rules back
    // replaces the bad text, so the next start does not meet it again.
    curSetting = PlatformSetting();
    Preferences().SetString(ADS_SETTING, curSetting.ToJson());
  } else {
    curSetting = *parsed;
  }
  curIdSetting = androidIdSetting;

  Log::Info("InitAds " + curIdSetting.AOA_ID + " " + curIdSetting.BANNER_ID + " " + curIdSetting.FULL_ID + " " +
            curIdSetting.REWARD_ID);
  const std::string refocus = Preferences().GetString(LAST_TIME_REFOCUS_SHOW, NO_VALUE);
  auto parsedRefocus = ParseRoundTrip(refocus);
  // Without a readable time the last refocus ad is taken to be a day old, so a gap of up to 86400
  // seconds does not hold back the first one.
  lastTimeRefocusShow = parsedRefocus ? *parsedRefocus
                                      : DateTime{DateTime::Now().ticks - DateTime::TICKS_PER_DAY, DateTimeKind::Local};
  // Set back by one full gap so that the first interstitial need not wait: at game time 5 with a
  // gap of 30 this is -25, and 5 - (-25) reaches 30.
  lastTimeShowFull = static_cast<float>(Time::GameTime()) - static_cast<float>(curSetting.TimeBetweenShowFull);
  Log::Info("AdsInited");
  // Without a key the network is not started and IsAdsInited stays false, so the Show calls for
  // full-screen ads answer their callers without an ad.
  if (!curIdSetting.MEDIATION_SDK_KEY.empty()) {
    // The callbacks are in place before Initialize, so no early event is missed.
    SubscribeNetwork();
    Social().SetDataProcessingOptions({"LDU"}, 0, 0);
    AdNetwork().Initialize(curIdSetting.MEDIATION_SDK_KEY, [this](bool ok) {
      // The answer can come after this manager is gone. Comparing the pointers does not touch the
      // object, so a late answer is dropped.
      if (AdManager::Ins() == this) OnSdkInitialised(ok);
    });
  }
  StartSequence(WaitForRemoteConfig());
}

void AdManager::SubscribeNetwork() {
  if (networkSubscribed) return;
  networkSubscribed = true;
  AdCallbacks c;
  c.onLoaded = [this](AdFormat f, const std::string& unit) { OnLoaded(f, unit); };
  c.onLoadFailed = [this](AdFormat f, int code, const std::string& e) { OnLoadFailed(f, code, e); };
  c.onShown = [this](AdFormat f) { OnShown(f); };
  c.onClicked = [this](AdFormat f) { OnClicked(f); };
  c.onHidden = [this](AdFormat f) { OnHidden(f); };
  c.onShowFailed = [this](AdFormat f, const std::string& e) { OnShowFailed(f, e); };
  c.onRewarded = [this] { OnRewarded(); };
  c.onRevenue = [this](const AdRevenue& r) { OnRevenue(r); };
  AdNetwork().SetCallbacks(std::move(c));
}

void AdManager::OnDestroy() {
  // The network outlives this manager: it must not call into a destroyed one.
  if (networkSubscribed && Ins() == this) AdNetwork().SetCallbacks({});
  ServiceSingleton<AdManager>::OnDestroy();
}

void AdManager::OnSdkInitialised(bool ok) {
  if (!ok) {
    // IsAdsInited stays false, so later requests to show an ad get their answer at once or in the
    // next frame.
    Log::Error("[AdManager] the ad network did not start");
    return;
  }
  RequestRewardedVideo();
  if (isAutoLoadFull) RequestInterstitial();
  RequestBanner();
  if (curSetting.IsUseAppOpenAd) RequestAppOpen();
  IsAdsInited = true;
  // The manager is passed as a parameter, not captured: parameters are copied into the coroutine's
  // frame, while captures would die with this temporary lambda before the wait of one second ends.
  StartSequence([](AdManager* self) -> Sequence {
    co_await WaitForSecondsRealtime(1.0f);
    self->CanInitAnalytics = true;
  }(this));
  AttributionOptions options;  // production, log level Info, the rest as the defaults say
  options.logSink = [](const std::string& line) { Log::Info("[Attribution] " + line); };
  Attribution().Start(curIdSetting.ATTRIBUTION_APP_TOKEN, options);
}

void AdManager::Start() {
  // Both counts carry over from earlier runs, since OnHidden and OnRewarded report the third ad
  // across sessions.
  numInterShowed = Preferences().GetInt(NUM_INTER_SHOWED, 0);
  numRewardShowed = Preferences().GetInt(NUM_REWARD_SHOWED, 0);
}

Sequence AdManager::WaitForRemoteConfig() {
  // The remote config manager may be created after this one, so the subscription waits until it
  // exists. The flag keeps a second run from subscribing twice.
  co_await WaitUntil([] { return RemoteConfigManager::Ins() != nullptr; });
  if (remoteSubscribed) co_return;
  remoteSubscribed = true;
  RemoteConfigManager::Ins()->OnFetchComplete.Add([this] {
    if (AdManager::Ins() == this) OnRemoteConfigReady();
  });
}

void AdManager::UseRules(const AdsRemoteSetting& rules) { curSetting = rules; }

void AdManager::OnRemoteConfigReady() {
  std::string value = RemoteConfigManager::Ins() ? RemoteConfigManager::Ins()->GetRemoteString(adsRemoteKey) : NO_VALUE;
  std::erase(value, '\r');
  Log::Info("Key " + adsRemoteKey + ": " + value);
  std::string error;
  // Nothing came from the remote side: the stored rules are read again, and the built-in ones are
  // used and stored if those cannot be parsed.
  if (value.empty() || value == NO_VALUE) {
    const std::string stored = Preferences().GetString(ADS_SETTING, NO_VALUE);
    auto parsed = stored == NO_VALUE ? std::nullopt : AdsRemoteSetting::FromJson(stored, &error);
    UseRules(parsed ? *parsed : PlatformSetting());
    if (!parsed) Preferences().SetString(ADS_SETTING, curSetting.ToJson());
  } else if (auto parsed = AdsRemoteSetting::FromJson(value, &error)) {
    UseRules(*parsed);
    // The accepted text is stored as received, so the next start has these rules before its own
    // fetch completes.
    Preferences().SetString(ADS_SETTING, value);
  } else {
    Log::Error("[AdManager] remote ad rules refused (" + error + "); the rules in force stay");
  }
  if (!curSetting.IsUseAppOpenAd) {
    // No app-open ad can come: the loading screen need not wait for one.
    showFirstOpen = true;
    showedFirstOpen = true;
  } else if (!isInitAOA && IsAdsInited) {
    RequestAppOpen();
  }
}

// ---------------------------------------------------------------------------------------------
// Requests

void AdManager::RequestInterstitial() {
  // No load once the click limit is reached, or while an ad is still waiting to be shown. With a
  // limit of 3, the third click ends these requests.
  if (LogData.InterstitialClickNum >= curSetting.MaxClickFull || AdNetwork().IsLoaded(AdFormat::Interstitial)) return;
  AdNetwork().Load(AdFormat::Interstitial, curIdSetting.FULL_ID);
}
void AdManager::LoadInterstitial() { AdNetwork().Load(AdFormat::Interstitial, curIdSetting.FULL_ID); }

void AdManager::RequestRewardedVideo() {
  if (LogData.RewardClickNum >= curSetting.MaxClickVideo || AdNetwork().IsLoaded(AdFormat::Rewarded)) return;
  AdNetwork().Load(AdFormat::Rewarded, curIdSetting.REWARD_ID);
}

void AdManager::RequestBanner() {
  if (LogData.BannerClickNum >= curSetting.MaxClickBanner) {
    Log::Info("RequestCan'tRequest");
    return;
  }
  const float width = AdNetwork().IsTablet() ? 800.0f : 350.0f;
  // Any colour but black gives white with alpha 0, which is fully transparent.
  const Color background = curSetting.bannerColor == BannerColor::Black ? Color(0, 0, 0, 1) : Color(1, 1, 1, 0);
  // The position is cast by number, so BannerPos and BannerPlacement must keep the same order.
  AdNetwork().CreateBanner(curIdSetting.BANNER_ID, static_cast<BannerPlacement>(curSetting.bannerPos), width, background);
}

void AdManager::RequestAppOpen() {
  // Marks the first request as made, so OnRemoteConfigReady does not start a second load.
  isInitAOA = true;
  AdNetwork().Load(AdFormat::AppOpen, curIdSetting.AOA_ID);
}

// ---------------------------------------------------------------------------------------------
// Network events

void AdManager::OnLoaded(AdFormat format, const std::string& adUnit) {
  switch (format) {
    case AdFormat::Interstitial:
      curRetryFull = 0;
      Log::Info("AdLoaded " + adUnit + " house INTER " + adUnit);
      break;
    case AdFormat::Rewarded: currentRetryRewardedVideo = 0; break;
    case AdFormat::AppOpen:
      if (!showFirstOpen) {
        // The start-up ad: shown at once, and the loading screen waits for it to close.
        ShowAppOpen(0, [this] { showedFirstOpen = true; });
        // Later loads are just kept ready; OnApplicationPause shows them when the player returns.
        showFirstOpen = true;
        CanInitAnalytics = true;
      }
      break;
    case AdFormat::Banner: break;
  }
}

void AdManager::OnLoadFailed(AdFormat format, int code, const std::string& error) {
  switch (format) {
    case AdFormat::Interstitial: {
      Log::Info("[AdManager] interstitial failed to load: " + error);
      curRetryFull += 1;
      // The wait doubles with each failure in a row: 2, 4, 8, 16, 32, then 64 seconds from the
      // sixth on. A successful load sets the count back to 0.
      const float delay = std::pow(2.0f, static_cast<float>(std::min(6, curRetryFull)));
      Invoke([this] { LoadInterstitial(); }, delay);
      break;
    }
    case AdFormat::Rewarded:
      Log::Info("Rewarded ad failed to load with error code: " + std::to_string(code) + " " + error);
      // Tried again at once, but at most maxRetryCount times in a row. After that the next attempt
      // comes from a request such as ShowRewardedVideo with nothing loaded.
      if (currentRetryRewardedVideo < maxRetryCount) {
        currentRetryRewardedVideo += 1;
        AdNetwork().Load(AdFormat::Rewarded, curIdSetting.REWARD_ID);
      }
      break;
    case AdFormat::AppOpen:
      Log::Info("LoadAOAFailed " + error);
      // Loaded again a second of real time later: a network that fails at once is not asked
      // again in every frame.
      Invoke([this] { AdNetwork().Load(AdFormat::AppOpen, curIdSetting.AOA_ID); }, 1.0f, true);
      break;
    case AdFormat::Banner: Log::Info("FailLoadBanner " + error); break;
  }
}

void AdManager::OnShown(AdFormat format) {
  switch (format) {
    case AdFormat::Interstitial:
      LogData.InterstitialShowNum += 1;
      Log::Info("AdDisplayed " + curIdSetting.FULL_ID + " house INTER " + curIdSetting.FULL_ID);
      break;
    case AdFormat::Rewarded:
      Log::Info("ShowReward");
      LogData.RewardShowNum += 1;
      break;
    case AdFormat::AppOpen:
      Log::Info("ShowAOA");
      LogData.AOAShowNum += 1;
      break;
    case AdFormat::Banner: break;
  }
}

void AdManager::OnClicked(AdFormat format) {
  switch (format) {
    case AdFormat::Interstitial:
      // A click takes the player out of the game. The flag tells OnApplicationPause that this
      // return is not to be met with another ad.
      isAdsLeaveApp = true;
      LogData.InterstitialClickNum += 1;
      break;
    case AdFormat::Rewarded:
      Log::Info("ClickRewardAds");
      isAdsLeaveApp = true;
      LogData.RewardClickNum += 1;
      break;
    case AdFormat::AppOpen: LogData.AOAClickNum += 1; break;
    case AdFormat::Banner:
      if (auto* events = LogEventManager::Ins()) events->OnBannerClick();
      LogData.BannerClickNum += 1;
      isAdsLeaveApp = true;
      // The banner goes away with the click that reaches the limit, and ShowBanner refuses to
      // bring it back.
      if (LogData.BannerClickNum >= curSetting.MaxClickBanner) HideBanner();
      break;
  }
}

void AdManager::OnHidden(AdFormat format) {
  switch (format) {
    case AdFormat::Interstitial:
      if (isAutoLoadFull) RequestInterstitial();
      StartSequence(CompleteFullNextFrame());
      // Counting stops at 3, so the preference is written three times at most and the event is
      // sent once, when the count goes from 2 to 3.
      if (numInterShowed <= 2) {
        numInterShowed += 1;
        Preferences().SetInt(NUM_INTER_SHOWED, numInterShowed);
        if (numInterShowed == 3)
          if (auto* events = LogEventManager::Ins()) events->OnInterstitialNumReach(3);
      }
      break;
    case AdFormat::Rewarded:
      RequestRewardedVideo();
      // Still set when no reward has come, which means the video was closed early; the caller then
      // hears false. After a reward OnRewarded has cleared it.
      if (triggerCompleteMethod) StartSequence(CompleteRewardNextFrame(false));
      break;
    case AdFormat::AppOpen:
      RequestAppOpen();
      StartSequence(CompleteAOANextFrame());
      break;
    case AdFormat::Banner: break;
  }
}

void AdManager::OnShowFailed(AdFormat format, const std::string& error) {
  switch (format) {
    case AdFormat::Interstitial:
      Log::Error("[AdManager] interstitial failed to display: " + error);
      if (isAutoLoadFull) RequestInterstitial();
      // A failed show ends like a closed ad, so a caller waiting to go on is not left hanging.
      StartSequence(CompleteFullNextFrame());
      break;
    case AdFormat::Rewarded:
      Log::Info("Rewarded ad failed to display with error code: " + error);
      RequestRewardedVideo();
      // The caller hears "no reward" rather than nothing at all.
      if (triggerCompleteMethod) StartSequence(CompleteRewardNextFrame(false));
      break;
    case AdFormat::AppOpen:
      Log::Info("ShowAOAFailed");
      RequestAppOpen();
      StartSequence(CompleteAOANextFrame());
      break;
    case AdFormat::Banner: break;
  }
}

void AdManager::OnRewarded() {
  // Cleared at once, so that the OnHidden that follows does not queue a second answer of false.
  triggerCompleteMethod = false;
  RequestRewardedVideo();
  StartSequence(CompleteRewardNextFrame(true));
  if (numRewardShowed <= 2) {
    numRewardShowed += 1;
    Preferences().SetInt(NUM_REWARD_SHOWED, numRewardShowed);
    if (numRewardShowed == 3)
      if (auto* events = LogEventManager::Ins()) events->OnRewardedVideoNumReach(3);
  }
}

void AdManager::OnRevenue(const AdRevenue& revenue) {
  AdInfo info;
  info.networkName = revenue.network;
  info.adFormat = AdFormatName(revenue.format);
  info.adUnitIdentifier = revenue.adUnit;
  info.placement = revenue.placement;
  info.revenue = revenue.value;
  info.revenuePrecision = revenue.precision;
  info.countryCode = AdNetwork().CountryCode();
  // The same figures go out twice, once as a revenue event and once for attribution.
  if (auto* events = LogEventManager::Ins()) {
    events->OnAdRevenuePaid(info);
    events->OnAdRevenueAttribution(info);
  }
}

// ---------------------------------------------------------------------------------------------
// Completions: one frame after the event, the first to run calls the callback and clears it.

Sequence AdManager::CompleteFullNextFrame() {
  co_await NextFrame();
  Log::Info("StartCompleteMethod");
  // Taken out and cleared before the call, because the callback may itself call ShowFull and set a
  // new one; clearing afterwards would wipe that out. The explicit null is needed since a
  // moved-from function has no defined content.
  auto callback = std::move(OnFullClosed);
  OnFullClosed = nullptr;
  if (callback) callback();
}

Sequence AdManager::CompleteAOANextFrame() {
  co_await NextFrame();
  Log::Info("StartCompleteMethod");
  auto callback = std::move(OnAOAClosed);
  OnAOAClosed = nullptr;
  if (callback) callback();
}

Sequence AdManager::CompleteRewardNextFrame(bool earned) {
  co_await NextFrame();
  auto callback = std::move(OnCompleteMethod);
  OnCompleteMethod = nullptr;
  // Also reset before the call, so that a callback which starts another video keeps the flag that
  // video sets.
  triggerCompleteMethod = false;
  if (callback) callback(earned);
}

// ---------------------------------------------------------------------------------------------
// Operations

void AdManager::ShowFull(const std::string& location, std::function<void()> callback) {
  OnFullClosed = std::move(callback);
  if (IsAdsInited) {
    if (auto* events = LogEventManager::Ins()) events->OnCallShowInterstitialAds(HaveShowFull(), location);
    if (CanShowFull() && AdNetwork().IsLoaded(AdFormat::Interstitial)) {
      isAdsLeaveApp = true;
      // The gap counts from the moment of showing, not from the closing of the ad.
      lastTimeShowFull = static_cast<float>(Time::GameTime());
      AdNetwork().Show(AdFormat::Interstitial, location);
      return;
    }
  }
  // With no ad to show the caller still gets its callback, one frame later as after a real ad, so
  // it can wait on the callback in both cases.
  StartSequence(CompleteFullNextFrame());
}

void AdManager::ShowRewardedVideo(const std::string& location, std::function<void(bool)> callback) {
  OnCompleteMethod = std::move(callback);
  triggerCompleteMethod = true;
  const bool loaded = IsRewardVideoAvailable();
  if (auto* events = LogEventManager::Ins()) events->OnCallShowRewardedVideoAds(loaded, location);
  if (loaded) {
    isAdsLeaveApp = true;
    AdNetwork().Show(AdFormat::Rewarded, location);
    return;
  }
  // Asks for a video now, so that a later attempt may find one. This caller is told false straight
  // away, before the method returns, and not in the next frame.
  if (IsAdsInited) AdNetwork().Load(AdFormat::Rewarded, curIdSetting.REWARD_ID);
  auto answer = std::move(OnCompleteMethod);
  OnCompleteMethod = nullptr;
  triggerCompleteMethod = false;
  if (answer) answer(false);
}

bool AdManager::IsRewardVideoAvailable() const { return IsAdsInited && AdNetwork().IsLoaded(AdFormat::Rewarded); }

bool AdManager::HaveShowFull() const { return IsAdsInited && AdNetwork().IsLoaded(AdFormat::Interstitial); }

bool AdManager::CanShowFull() const {
  // Tests the start and the gap, not whether an ad is loaded: with a gap of 30 and the last ad at
  // 100, game time 129 is too early and 130 is allowed.
  return IsAdsInited && Time::GameTime() - lastTimeShowFull >= curSetting.TimeBetweenShowFull;
}

void AdManager::ShowBanner() {
  if (!curSetting.IsShowBanner) {
    Log::Info("Can't Show Banner");
    return;
  }
  if (LogData.BannerClickNum >= curSetting.MaxClickBanner) {
    Log::Info("Can't Request Banner");
    return;
  }
  Log::Info("ShowBanner");
  AdNetwork().ShowBanner(true);
}

void AdManager::HideBanner() { AdNetwork().ShowBanner(false); }

void AdManager::ShowAppOpen(int /*pos*/, std::function<void()> callback) {
  OnAOAClosed = std::move(callback);
  // With no ad ready the callback runs before this method returns. It may be null, as it is when
  // OnApplicationPause calls.
  if (IsAdsInited && AdNetwork().IsLoaded(AdFormat::AppOpen)) {
    AdNetwork().Show(AdFormat::AppOpen, "app_open");
    isAdsLeaveApp = true;
    return;
  }
  auto answer = std::move(OnAOAClosed);
  OnAOAClosed = nullptr;
  if (answer) answer();
}

void AdManager::OnApplicationPause(bool paused) {
  if (!curSetting.IsRefocusShowAds || paused) return;
  const DateTime now = DateTime::Now();
  // Whole seconds, rounded down: 29.9 seconds count as 29 and do not meet a gap of 30.
  const int64_t elapsed = (now - lastTimeRefocusShow).count() / DateTime::TICKS_PER_SECOND;
  if (elapsed < curSetting.TimeBetweenRefocusShow) return;
  // The player is back from an ad, not from a break of their own. The flag is used up and the
  // refocus time stays as it was, so the next return can show an ad.
  if (isAdsLeaveApp) {
    isAdsLeaveApp = false;
    return;
  }
  if (curSetting.IsUseAppOpenAd) ShowAppOpen(0, nullptr);
  lastTimeRefocusShow = now;
  // Stored so that the gap between refocus ads also holds after a restart.
  Preferences().SetString(LAST_TIME_REFOCUS_SHOW, RoundTripText(now));
}
