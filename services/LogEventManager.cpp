/*
 * Collects the game's analytics events, normalises their names and sends them once the remote
 * configuration fetch is complete. Until then Queue holds them, and one sequence, FlushWhenReady,
 * waits for the fetch, sends what was held and then runs the callbacks left by
 * WaitForAnalyticsReady. The flushing flag is shared by both ways in, so only one such sequence is
 * started at a time. The named event methods go through the same queue, while attribution revenue
 * goes straight to its own service.
 */
#include "services/LogEventManager.h"

#include <cctype>

#include "platform/attribution.h"
#include "platform/log.h"
#include "platform/social.h"
#include "platform/time.h"
#include "services/RemoteConfigManager.h"

HIDEOUT_COMPONENT(LogEventManager) { type.Field("IsUseDebug", &LogEventManager::IsUseDebug); }

void LogEventManager::SetUp() {}

// The switch can only turn logging off: once it is disabled, IsUseDebug being true does not bring
// it back.
void LogEventManager::OnEnable() {
  // A duplicate destroys itself but still applies its switch, as the first one did.
  Log::SetEnabled(IsUseDebug && Log::IsEnabled());
  if (!Social().IsInitialized()) Social().Initialize();
}

// Lowers ASCII letters, keeps digits and turns each run of other characters into one underscore:
// "Level 1--Start!" becomes "level_1_start_". The unsigned char matters because isalnum is
// undefined for negative values; bytes from 128 up count as other characters.
std::string LogEventManager::NormalizeEventName(const std::string& eventName) {
  std::string out;
  bool inRun = false;
  for (unsigned char c : eventName) {
    if (std::isalnum(c) && c < 128) {
      out.push_back(static_cast<char>(std::tolower(c)));
      inRun = false;
    } else if (!inRun) {
      out.push_back('_');
      inRun = true;
    }
  }
  return out;
}

// A missing configuration manager counts as not ready, so events are held rather than lost.
bool LogEventManager::Ready() const {
  return RemoteConfigManager::Ins() && RemoteConfigManager::Ins()->IsFetchComplete();
}

void LogEventManager::Queue(AnalyticsEvent event, bool logLine) {
  event.name = NormalizeEventName(event.name);
  // The empty check keeps the order: an event raised after the fetch completes but before the
  // flush has run joins the queue behind the older ones.
  if (Ready() && held.empty()) {
    if (logLine) Log::Info("LogEvent " + event.ToString());
    AnalyticsService::LogEvent(event);
    return;
  }
  // The two lists are matched by position and must grow and empty together.
  held.push_back(std::move(event));
  heldLogLine.push_back(logLine);
  // On an inactive object no sequence starts; the event stays held until a later call finds the
  // object active.
  if (!flushing && gameObject && gameObject->ActiveInHierarchy()) {
    flushing = true;
    StartSequence(FlushWhenReady());
  }
}

// Held events leave together, in the order raised, in the frame the fetch completes.
Sequence LogEventManager::FlushWhenReady() {
  co_await WaitUntil([this] { return Ready(); });
  // The flag and the lists are reset before anything is sent, so an event logged by a callback
  // below finds an empty queue and goes out directly.
  flushing = false;
  auto events = std::move(held);
  auto lines = std::move(heldLogLine);
  held.clear();
  heldLogLine.clear();
  for (size_t i = 0; i < events.size(); ++i) {
    if (lines[i]) Log::Info("LogEvent " + events[i].ToString());
    AnalyticsService::LogEvent(events[i]);
  }
  // Callbacks run after the held events, so whatever they log comes later in the record.
  auto finishers = std::move(waiting);
  waiting.clear();
  for (auto& f : finishers)
    if (f) f();
}

void LogEventManager::LogAnalyticsEvent(const std::string& eventName) { Queue({eventName, {}}, false); }

void LogEventManager::LogAnalyticsEvent(const std::string& eventName, std::vector<AnalyticsParameter> parameters) {
  Queue({eventName, std::move(parameters)}, true);
}

void LogEventManager::LogOne(const std::string& eventName, const AnalyticsParameter& parameter) {
  Queue({eventName, {parameter}}, false);
}

// An empty function is ignored. When the fetch is already complete, finish runs inside this call,
// so the caller must be prepared for that.
void LogEventManager::WaitForAnalyticsReady(std::function<void()> finish) {
  if (!finish) return;
  if (Ready()) {
    finish();
    return;
  }
  waiting.push_back(std::move(finish));
  if (!flushing && gameObject && gameObject->ActiveInHierarchy()) {
    flushing = true;
    StartSequence(FlushWhenReady());
  }
}

// Does nothing when there is no manager; such an event is not held.
void LogEventManager::Send(const std::string& eventName, std::vector<AnalyticsParameter> parameters) {
  if (auto* manager = Ins()) manager->LogAnalyticsEvent(eventName, std::move(parameters));
}

void LogEventManager::OnCallShowInterstitialAds(bool HasAds, const std::string& placement) {
  LogAnalyticsEvent("show_interstitial_ads", {{"has_ads", HasAds}, {"placement", placement}});
}
void LogEventManager::OnCallShowRewardedVideoAds(bool HasAds, const std::string& placement) {
  LogAnalyticsEvent("show_rewarded_ads", {{"has_ads", HasAds}, {"placement", placement}});
}
void LogEventManager::OnInterstitialNumReach(int numReach) {
  // Only event names are normalised, so the parameter name keeps its capitals.
  LogAnalyticsEvent("impdau_inter_passed", {{"ImpdauPassed", int64_t{numReach}}});
}
void LogEventManager::OnRewardedVideoNumReach(int numReach) {
  LogAnalyticsEvent("impdau_reward_passed", {{"ImpdauPassed", int64_t{numReach}}});
}
// Capitals do not split words, so this is sent as "clickbanner".
void LogEventManager::OnBannerClick() { LogAnalyticsEvent("ClickBanner"); }

// Reports the revenue to analytics only; OnAdRevenueAttribution is the separate report to the
// attribution service.
void LogEventManager::OnAdRevenuePaid(const AdInfo& adInfo) {
  Log::Info("[LogEvent] revenue at " + std::to_string(Time::GameTime()) + ": " + std::to_string(adInfo.revenue) +
            " (" + adInfo.revenuePrecision + ")");
  LogAnalyticsEvent("ad_impression", {{"ad_platform", AD_PLATFORM},
                                      {"ad_source", adInfo.networkName},
                                      {"ad_unit_name", adInfo.adUnitIdentifier},
                                      {"currency", "USD"},
                                      {"value", adInfo.revenue},
                                      {"placement", adInfo.placement},
                                      {"country_code", adInfo.countryCode},
                                      {"ad_format", adInfo.adFormat}});
}

// Does not pass through Queue, so the record is handed over at once even while the fetch is
// pending.
void LogEventManager::OnAdRevenueAttribution(const AdInfo& adInfo) {
  Log::Info("[LogEvent] attribution revenue at " + std::to_string(Time::GameTime()) + ": " +
            std::to_string(adInfo.revenue) + " (" + adInfo.revenuePrecision + ")");
  AdRevenue record;
  record.source = AD_PLATFORM;
  record.value = adInfo.revenue;
  record.currency = "USD";
  record.network = adInfo.networkName;
  record.adUnit = adInfo.adUnitIdentifier;
  record.placement = adInfo.placement;
  record.precision = adInfo.revenuePrecision;
  Attribution().TrackAdRevenue(record);
}

// The level name is normalised with the rest: "Boss 2" gives "level_boss_2_start".
void LogEventManager::OnLevelStartLogEvent(const std::string& levelName) {
  LogAnalyticsEvent("level_" + levelName + "_start");
}
void LogEventManager::OnLevelCompleteLogEvent(const std::string& levelName) {
  LogAnalyticsEvent("level_" + levelName + "_complete");
}
void LogEventManager::OnUseItemLog(const std::string& ItemName, const std::string& levelName) {
  LogAnalyticsEvent("use_" + ItemName + "_level_" + levelName);
}
