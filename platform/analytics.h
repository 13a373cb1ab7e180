#pragma once
// The analytics service with its remote configuration: events with text, integer and double
// parameters, data collection, a user property, the session time-out; remote defaults, fetch,
// activate and typed reads; a dependency check.
//
// Two implementations: in memory (the default; tests read what it kept, a fetch ends offline) and
// the desktop one, which writes every event to an SQLite event log of its own and optionally
// uploads batches over HTTP(S), and fetches the remote document by HTTP(S) GET. Nothing of the
// desktop one blocks the caller: writing, uploading and fetching run on threads of their own.
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

using AnalyticsValue = std::variant<std::string, int64_t, double>;

// An event as handed to the service (the name already sanitised by the game).
struct AnalyticsRecord {
  std::string name;
  std::vector<std::pair<std::string, AnalyticsValue>> parameters;
};

enum class RemoteFetchStatus { Success = 0, Failure = 1, Throttled = 2, Offline = 3 };

// A fetch in flight. The caller polls Done() on its own thread; Status() is valid once done.
class IRemoteFetch {
 public:
  virtual ~IRemoteFetch() = default;
  virtual bool Done() const = 0;
  virtual RemoteFetchStatus Status() const = 0;
};

// What the service has done with the events it was given (counters since it was made).
struct AnalyticsCounters {
  int64_t written = 0;         // rows in the event log
  int64_t uploaded = 0;        // accepted by the upload endpoint
  int64_t droppedWrite = 0;    // lost because the write queue was full
  int64_t droppedUpload = 0;   // left out of the upload: queue full, or retries used up
  int64_t uploadAttempts = 0;  // POSTs made, answered or not
};

class IAnalytics {
 public:
  virtual ~IAnalytics() = default;
  // Answers once whether the service's dependencies are in place.
  virtual void CheckDependencies(std::function<void(bool available)> done) = 0;
  // Off: events are neither kept, written nor uploaded.
  virtual void SetCollectionEnabled(bool enabled) = 0;
  virtual bool CollectionEnabled() const = 0;
  virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
  virtual void SetSessionTimeoutSeconds(int64_t seconds) = 0;
  virtual void LogEvent(const AnalyticsRecord& event) = 0;

  virtual void SetRemoteDefaults(const std::map<std::string, std::string>& defaults) = 0;
  // Starts a fetch of the remote values; at most one runs at a time.
  virtual std::shared_ptr<const IRemoteFetch> FetchRemote() = 0;
  // Makes the values of the last successful fetch current; answers whether anything changed.
  virtual bool ActivateRemote() = 0;
  // The current value of a key as text (defaults included); empty when unknown.
  virtual std::string RemoteString(const std::string& key) const = 0;

  virtual AnalyticsCounters Counters() const = 0;
  // Waits up to `wait` until every event given so far is written (and, with an upload endpoint,
  // uploaded or dropped); answers whether it got there.
  virtual bool Flush(std::chrono::milliseconds wait) = 0;
};

// Where the desktop service writes and sends. Secrets (the upload token) come from settings
// only and are never logged nor written to the event log.
struct DesktopAnalyticsSettings {
  std::string eventLogPath;     // SQLite file; empty: keep no log
  size_t eventLogRowLimit = 100000;  // the newest rows kept; older ones are deleted
  std::string uploadUrl;        // http(s) endpoint taking POSTed JSON batches; empty: no upload
  std::string uploadToken;      // sent as "Authorization: Bearer <token>" when set
  std::string remoteConfigUrl;  // http(s) URL of one JSON object; empty: no fetch (offline)
  bool collectionAllowed = true;  // false: the deployment's switch, collection never turns on
  size_t batchSize = 50;
  size_t uploadQueueLimit = 2000;  // events waiting for upload; the oldest go first when full
  size_t writeQueueLimit = 10000;
  int uploadAttempts = 5;  // per batch, then the batch is dropped (it stays in the event log)
  std::chrono::milliseconds firstBackoff{500};  // doubles after each failed attempt
  std::chrono::milliseconds maxBackoff{30000};
  std::chrono::milliseconds uploadTimeout{10000};
  std::chrono::milliseconds remoteConnectTimeout{1500};  // with the total: 5 s at most
  std::chrono::milliseconds remoteTotalTimeout{3500};
  size_t remoteSizeLimit = 256 * 1024;   // bytes of the document
  size_t remoteValueLimit = 64 * 1024;   // bytes of one text value
};

// The event log's default place: $HIDEOUT_EVENTS, else $XDG_STATE_HOME/hideout/events.db
// (~/.local/state/hideout/events.db).
std::string DefaultEventLogPath();
// Settings from the environment: HIDEOUT_ANALYTICS_URL, HIDEOUT_ANALYTICS_TOKEN,
// HIDEOUT_REMOTE_CONFIG_URL, HIDEOUT_ANALYTICS ("off" turns collection off); the event log at
// `eventLogPath` or, when empty, at DefaultEventLogPath().
DesktopAnalyticsSettings DesktopAnalyticsSettingsFromEnvironment(const std::string& eventLogPath);

std::unique_ptr<IAnalytics> CreateDesktopAnalytics(const DesktopAnalyticsSettings& settings);
// In memory: events are kept (KeptEvents), remote values are the defaults, fetches are offline.
std::unique_ptr<IAnalytics> CreateMemoryAnalytics();
// The events a memory analytics service kept (empty for any other kind).
const std::vector<AnalyticsRecord>& KeptEvents(const IAnalytics& analytics);

// The process-wide service; a memory one until SetAnalytics installs another.
IAnalytics& Analytics();
// Replaces the process-wide service (the old one is flushed briefly and destroyed); nullptr
// restores a memory one.
void SetAnalytics(std::unique_ptr<IAnalytics> analytics);

// One row of the event log, as the reader gives it back.
struct EventLogRow {
  int64_t id = 0;
  std::string time;     // UTC, ISO 8601 with milliseconds
  std::string session;  // one per run of the game
  std::string name;
  std::string parametersJson;  // a JSON object, members in the order sent, values typed
};
// Reads the last `last` rows (all when 0) in order; false with `error` set when the file cannot be
// read as an event log.
bool ReadEventLog(const std::string& path, size_t last, std::vector<EventLogRow>& rows, std::string& error);
