#include "services/AdManager.h"

#include <cstdio>

#include <nlohmann/json.hpp>

#include "platform/clock.h"
#include "platform/log.h"
#include "platform/preferences.h"
#include "platform/time.h"
#include "services/LogEventManager.h"
#include "services/RemoteConfigManager.h"

namespace {
constexpr const char* ADS_SETTING = "AdsSetting";
constexpr const char* LAST_TIME_REFOCUS_SHOW = "LastTimeRefocusShow";
constexpr const char* NUM_INTER_SHOWED = "NumInterShowed";
constexpr const char* NUM_REWARD_SHOWED = "NumRewardShowed";
constexpr const char* NO_VALUE = "O";

template <class T> void Take(const Json& j, const char* key, T& out) {
  auto it = j.find(key);
  if (it == j.end()) return;
  if constexpr (std::is_same_v<T, bool>) {
    if (it->is_boolean()) out = it->get<bool>();
  } else if constexpr (std::is_enum_v<T>) {
    if (it->is_number_integer()) out = static_cast<T>(it->get<int>());
  } else {
    if (it->is_number_integer()) out = it->get<T>();
  }
}

// The round-trip text of a UTC instant: 2026-12-23T03:04:18.0000000Z.
std::string RoundTripText(const DateTime& date) {
  DateTime utc{date.ticks, DateTimeKind::Utc};
  CalendarFields f = utc.Calendar();
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%07lldZ", f.year, f.month, f.day, f.hour, f.minute,
                f.second, static_cast<long long>(f.subsecondTicks));
  return buf;
}
std::optional<DateTime> ParseRoundTrip(const std::string& text) {
  int y, mo, d, h, mi, s;
  long long frac = 0;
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
    auto parsed = AdsRemoteSetting::FromJson(j.dump());
    static_cast<AdManager*>(c)->*member = *parsed;
    return {};
  };
}
ComponentType::Setter IdField(AdsIdSetting AdManager::*member) {
  return [member](Component* c, const Json& j, LoadContext&) -> std::string {
    if (!j.is_object()) return "expected the ad identifiers as an object";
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

std::optional<AdsRemoteSetting> AdsRemoteSetting::FromJson(const std::string& text) {
  Json j = Json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return std::nullopt;
  AdsRemoteSetting s;
  Take(j, "IsUseAppOpenAd", s.IsUseAppOpenAd);
  Take(j, "IsShowBanner", s.IsShowBanner);
  Take(j, "BannerColor", s.bannerColor);
  Take(j, "BannerPos", s.bannerPos);
  Take(j, "MaxClickBanner", s.MaxClickBanner);
  Take(j, "IsRefocusShowAds", s.IsRefocusShowAds);
  Take(j, "TimeBetweenRefocusShow", s.TimeBetweenRefocusShow);
  Take(j, "TimeBetweenShowFull", s.TimeBetweenShowFull);
  Take(j, "MaxClickFull", s.MaxClickFull);
  Take(j, "MaxClickVideo", s.MaxClickVideo);
  return s;
}

void AdManager::SetUp() {
  const std::string stored = Preferences().GetString(ADS_SETTING, NO_VALUE);
  Log::Info("[AdManager] AdsSetting " + stored);
  std::optional<AdsRemoteSetting> parsed = stored == NO_VALUE ? std::nullopt : AdsRemoteSetting::FromJson(stored);
  if (!parsed) {
    if (stored != NO_VALUE) Log::Error("[AdManager] stored AdsSetting is not readable; using the built-in rules");
    curSetting = androidSetting;
    Preferences().SetString(ADS_SETTING, curSetting.ToJson());
  } else {
    curSetting = *parsed;
  }
  curIdSetting = androidIdSetting;

  Log::Info("InitAds " + curIdSetting.AOA_ID + " " + curIdSetting.BANNER_ID + " " + curIdSetting.FULL_ID + " " +
            curIdSetting.REWARD_ID);
  const std::string refocus = Preferences().GetString(LAST_TIME_REFOCUS_SHOW, NO_VALUE);
  auto parsedRefocus = ParseRoundTrip(refocus);
  lastTimeRefocusShow = parsedRefocus ? *parsedRefocus
                                      : DateTime{DateTime::Now().ticks - DateTime::TICKS_PER_DAY, DateTimeKind::Local};
  lastTimeShowFull = static_cast<float>(Time::GameTime()) - static_cast<float>(curSetting.TimeBetweenShowFull);
  Log::Info("AdsInited");
  // The stand-in mediation network needs no key: it initialises at once and never fills.
  OnSdkInitialised();
  StartSequence(WaitForRemoteConfig());
}

void AdManager::OnSdkInitialised() {
  if (LogData.BannerClickNum >= curSetting.MaxClickBanner) Log::Info("RequestCan'tRequest");
  IsAdsInited = true;
  StartSequence([](AdManager* self) -> Sequence {
    co_await WaitForSecondsRealtime(1.0f);
    self->CanInitAnalytics = true;
  }(this));
}

void AdManager::Start() {
  numInterShowed = Preferences().GetInt(NUM_INTER_SHOWED, 0);
  numRewardShowed = Preferences().GetInt(NUM_REWARD_SHOWED, 0);
}

Sequence AdManager::WaitForRemoteConfig() {
  co_await WaitUntil([] { return RemoteConfigManager::Ins() != nullptr; });
  if (remoteSubscribed) co_return;
  remoteSubscribed = true;
  RemoteConfigManager::Ins()->OnFetchComplete.Add([this] {
    if (AdManager::Ins() == this) OnRemoteConfigReady();
  });
}

void AdManager::OnRemoteConfigReady() {
  std::string value = RemoteConfigManager::Ins() ? RemoteConfigManager::Ins()->GetRemoteString(adsRemoteKey) : NO_VALUE;
  std::erase(value, '\r');
  Log::Info("Key " + adsRemoteKey + ": " + value);
  if (value.empty() || value == NO_VALUE) {
    const std::string stored = Preferences().GetString(ADS_SETTING, NO_VALUE);
    auto parsed = stored == NO_VALUE ? std::nullopt : AdsRemoteSetting::FromJson(stored);
    curSetting = parsed ? *parsed : androidSetting;
    if (!parsed) Preferences().SetString(ADS_SETTING, curSetting.ToJson());
  } else if (auto parsed = AdsRemoteSetting::FromJson(value)) {
    curSetting = *parsed;
    Preferences().SetString(ADS_SETTING, value);
  } else {
    Log::Error("[AdManager] remote ad rules are not readable JSON; the rules in force stay");
  }
  // No app-open ad can come: the loading screen need not wait for one.
  if (!curSetting.IsUseAppOpenAd) {
    showFirstOpen = true;
    showedFirstOpen = true;
  }
}

Sequence AdManager::CompleteNextFrame() {
  co_await NextFrame();
  Log::Info("StartCompleteMethod");
  auto callback = std::move(OnFullClosed);
  OnFullClosed = nullptr;
  if (callback) callback();
}

void AdManager::ShowFull(const std::string& location, std::function<void()> callback) {
  OnFullClosed = std::move(callback);
  if (IsAdsInited) {
    if (auto* events = LogEventManager::Ins()) events->OnCallShowInterstitialAds(HaveShowFull(), location);
  }
  StartSequence(CompleteNextFrame());
}

void AdManager::ShowRewardedVideo(const std::string& location, std::function<void(bool)> callback) {
  OnCompleteMethod = nullptr;
  if (auto* events = LogEventManager::Ins()) events->OnCallShowRewardedVideoAds(IsRewardVideoAvailable(), location);
  // Nothing is ever loaded: the caller hears "no reward" before this returns.
  if (callback) callback(false);
}

bool AdManager::IsRewardVideoAvailable() const { return false; }

bool AdManager::HaveShowFull() const { return false; }

bool AdManager::CanShowFull() const {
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
  bannerShown = true;
}

void AdManager::HideBanner() { bannerShown = false; }

void AdManager::ShowAppOpen(int /*pos*/, std::function<void()> callback) {
  OnAOAClosed = nullptr;
  if (callback) callback();
}

void AdManager::OnApplicationPause(bool paused) {
  if (!curSetting.IsRefocusShowAds || paused) return;
  const DateTime now = DateTime::Now();
  const int64_t elapsed = (now - lastTimeRefocusShow).count() / DateTime::TICKS_PER_SECOND;
  if (elapsed < curSetting.TimeBetweenRefocusShow) return;
  if (isAdsLeaveApp) {
    isAdsLeaveApp = false;
    return;
  }
  if (curSetting.IsUseAppOpenAd) ShowAppOpen(0, nullptr);
  lastTimeRefocusShow = now;
  Preferences().SetString(LAST_TIME_REFOCUS_SHOW, RoundTripText(now));
}
