#pragma once
// The game's one gateway to analytics. Every event name is sanitised, and every event is held
// until the remote configuration has been fetched (the analytics service runs from then on);
// held events go out in the frame the fetch completes. Also switches the game's log output.
#include <concepts>
#include <functional>
#include <string>
#include <vector>

#include "runtime/common/Singleton.h"
#include "services/AnalyticsEvent.h"

struct AdInfo {
  std::string networkName;
  std::string adFormat;
  std::string adUnitIdentifier;
  std::string placement;
  double revenue = 0;
  std::string revenuePrecision;
  std::string countryCode;  // of the mediation network's configuration
};

class LogEventManager : public ServiceSingleton<LogEventManager> {
 public:
  static constexpr const char* kTypeName = "LogEventManager";
  static constexpr const char* AD_PLATFORM = "hideout_mediation";

  bool IsUseDebug = true;  // authored: the game's log output is written at all

  void SetUp() override;
  void OnEnable() override;

  void LogAnalyticsEvent(const std::string& eventName);
  // Writes "LogEvent <name> <parameters>" when sent.
  void LogAnalyticsEvent(const std::string& eventName, std::vector<AnalyticsParameter> parameters);
  // (A template, so a braced list of parameters always picks the list form above.)
  template <class P> requires std::same_as<P, AnalyticsParameter>
  void LogAnalyticsEvent(const std::string& eventName, const P& parameter) {
    LogOne(eventName, parameter);
  }
  // Runs of characters other than [0-9a-zA-Z] become one "_", then the name is lower-cased.
  static std::string NormalizeEventName(const std::string& eventName);
  // Runs finish once the remote configuration has been fetched (at once when it has).
  void WaitForAnalyticsReady(std::function<void()> finish);

  void OnCallShowInterstitialAds(bool HasAds, const std::string& placement);
  void OnCallShowRewardedVideoAds(bool HasAds, const std::string& placement);
  void OnInterstitialNumReach(int numReach);
  void OnRewardedVideoNumReach(int numReach);
  void OnBannerClick();
  void OnAdRevenuePaid(const AdInfo& adInfo);
  void OnAdRevenueAttribution(const AdInfo& adInfo);
  void OnLevelStartLogEvent(const std::string& levelName);
  void OnLevelCompleteLogEvent(const std::string& levelName);
  void OnUseItemLog(const std::string& ItemName, const std::string& levelName);

  // Events raised and not yet sent (waiting for the fetch), in order.
  const std::vector<AnalyticsEvent>& HeldEvents() const { return held; }

  // Logs through Ins() when the manager exists; events without a manager are dropped.
  static void Send(const std::string& eventName, std::vector<AnalyticsParameter> parameters = {});

 private:
  void LogOne(const std::string& eventName, const AnalyticsParameter& parameter);
  void Queue(AnalyticsEvent event, bool logLine);
  Sequence FlushWhenReady();
  bool Ready() const;
  std::vector<AnalyticsEvent> held;
  std::vector<bool> heldLogLine;
  std::vector<std::function<void()>> waiting;
  bool flushing = false;
};
