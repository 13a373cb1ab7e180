#pragma once
// The analytics service with its remote configuration: events with text, integer and double
// parameters, data collection, a user property, the session time-out; remote defaults, fetch,
// activate and typed reads; a dependency check. The desktop stand-in keeps events in memory (and
// the game's analytics log writes them down); its remote values are the defaults, and a fetch
// completes at once as an offline fetch does (nothing new).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

using AnalyticsValue = std::variant<std::string, int64_t, double>;

struct AnalyticsEvent {
  std::string name;  // lower-cased by the sender
  std::vector<std::pair<std::string, AnalyticsValue>> parameters;
};

enum class RemoteFetchStatus { Success = 0, Failure = 1, Throttled = 2, Offline = 3 };

class IAnalytics {
 public:
  virtual ~IAnalytics() = default;
  // Answers once whether the service's dependencies are in place.
  virtual void CheckDependencies(std::function<void(bool available)> done) = 0;
  virtual void SetCollectionEnabled(bool enabled) = 0;
  virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
  virtual void SetSessionTimeoutSeconds(int64_t seconds) = 0;
  virtual void LogEvent(const AnalyticsEvent& event) = 0;

  virtual void SetRemoteDefaults(const std::map<std::string, std::string>& defaults) = 0;
  // Fetches remote values; `done` runs once, on the main thread.
  virtual void FetchRemote(std::function<void(RemoteFetchStatus)> done) = 0;
  // Makes the fetched values current; answers whether anything changed.
  virtual bool ActivateRemote() = 0;
  // The current value of a key as text (defaults included); empty when unknown.
  virtual std::string RemoteString(const std::string& key) const = 0;
};

// In memory: events are kept (Events()), remote values are the defaults, fetches are offline.
std::unique_ptr<IAnalytics> CreateMemoryAnalytics();
// The events a memory analytics service kept (empty for any other kind).
const std::vector<AnalyticsEvent>& KeptEvents(const IAnalytics& analytics);
