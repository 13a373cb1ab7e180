// The desktop stand-ins of the device and service SDKs: honest about having no device or network,
// and keeping what they were told so that tests and the game's own logs can read it.
#include <algorithm>
#include <cctype>
#include <utility>

#include "platform/ads.h"
#include "platform/analytics.h"
#include "platform/app.h"
#include "platform/app_store.h"
#include "platform/attribution.h"
#include "platform/haptics.h"
#include "platform/notifications.h"
#include "platform/social.h"
#include "platform/window.h"

namespace {
// Counts impacts in place of playing them. SoftImpact does not look at IsSupported, so the count
// rises even though support is reported as false.
class CountingHaptics final : public IHaptics {
 public:
  bool IsSupported() const override { return false; }
  void SoftImpact() override { ++pulses; }
  int PulseCount() const override { return pulses; }

 private:
  int pulses = 0;
};

// The slot must hold an object at all times, because Haptics() dereferences it unchecked. The
// first call fills it with the counting version, and SetHaptics swaps a null argument for a new
// one.
std::unique_ptr<IHaptics>& HapticsSlot() {
  static std::unique_ptr<IHaptics> slot = CreateCountingHaptics();
  return slot;
}

// Starts up successfully but has no ad to give. Its callbacks run inside the call that causes
// them, so a handler that loads again straight from onLoadFailed would recurse without end.
class OfflineAdNetwork final : public IAdNetwork {
 public:
  void Initialize(const std::string& /*sdkKey*/, std::function<void(bool)> ready) override {
    // Set before the callback, so that code run by `ready` already sees IsInitialized() as true.
    initialized = true;
    if (ready) ready(true);
  }
  bool IsInitialized() const override { return initialized; }
  void SetCallbacks(AdCallbacks c) override { callbacks = std::move(c); }
  void Load(AdFormat format, const std::string& /*adUnit*/) override {
    if (callbacks.onLoadFailed) callbacks.onLoadFailed(format, AD_ERROR_NO_FILL, "no ad network on this platform");
  }
  bool IsLoaded(AdFormat /*format*/) const override { return false; }
  bool Show(AdFormat format, const std::string& /*placement*/) override {
    // The failure is reported twice over, by the callback and by the false result, and the
    // callback comes first. A caller should act on one of them only.
    if (callbacks.onShowFailed) callbacks.onShowFailed(format, "no ad loaded");
    return false;
  }
  void CreateBanner(const std::string&, BannerPlacement, float, const Color&) override {}
  void ShowBanner(bool /*shown*/) override {}
  bool BannerVisible() const override { return false; }
  std::optional<ShownAdState> ShownAd() const override { return std::nullopt; }
  bool IsTablet() const override { return false; }
  std::string CountryCode() const override { return {}; }

 private:
  AdCallbacks callbacks;
  bool initialized = false;
};

std::unique_ptr<IAdNetwork>& AdNetworkSlot() {
  static std::unique_ptr<IAdNetwork> slot = CreateOfflineAdNetwork();
  return slot;
}
std::unique_ptr<IAttribution>& AttributionSlot() {
  static std::unique_ptr<IAttribution> slot = CreateRecordingAttribution();
  return slot;
}
std::unique_ptr<ISocial>& SocialSlot() {
  static std::unique_ptr<ISocial> slot = CreateRecordingSocial();
  return slot;
}

// Finished from the moment it is created, so a caller polling Done() stops at its first look and
// reads Offline.
class MemoryRemoteFetch final : public IRemoteFetch {
 public:
  bool Done() const override { return true; }
  RemoteFetchStatus Status() const override { return RemoteFetchStatus::Offline; }
};

// Keeps events in a list that only grows, which KeptEvents reads. Remote strings are answered from
// the defaults alone, as ActivateRemote reports that nothing new was activated.
class MemoryAnalyticsService final : public IAnalytics {
 public:
  void CheckDependencies(std::function<void(bool)> done) override {
    if (done) done(true);
  }
  void SetCollectionEnabled(bool enabled) override { collecting = enabled; }
  bool CollectionEnabled() const override { return collecting; }
  void SetUserProperty(const std::string& name, const std::string& value) override { properties[name] = value; }
  void SetSessionTimeoutSeconds(int64_t seconds) override { sessionTimeout = seconds; }
  void LogEvent(const AnalyticsRecord& event) override {
    // An event logged while collection is off is dropped, not queued: turning collection on later
    // does not bring it back, and counters.written does not include it.
    if (!collecting) return;
    AnalyticsRecord e = event;
    // Only the kept copy's name is lowered, so "Level_Up" is stored as "level_up" and tests must
    // compare with that. The lambda takes unsigned char because std::tolower is undefined for
    // negative char values.
    std::transform(e.name.begin(), e.name.end(), e.name.begin(), [](unsigned char c) { return std::tolower(c); });
    events.push_back(std::move(e));
    ++counters.written;
  }
  // Replaces the whole map: a key from an earlier call that is absent from `d` reads as empty
  // afterwards.
  void SetRemoteDefaults(const std::map<std::string, std::string>& d) override { defaults = d; }
  std::shared_ptr<const IRemoteFetch> FetchRemote() override { return std::make_shared<MemoryRemoteFetch>(); }
  bool ActivateRemote() override { return false; }
  std::string RemoteString(const std::string& key) const override {
    // An unknown key gives an empty string, which a caller cannot tell from a default that is
    // itself empty.
    auto it = defaults.find(key);
    return it == defaults.end() ? std::string() : it->second;
  }
  AnalyticsCounters Counters() const override { return counters; }
  bool Flush(std::chrono::milliseconds) override { return true; }
  std::vector<AnalyticsRecord> events;

 private:
  bool collecting = true;
  int64_t sessionTimeout = 1800;
  AnalyticsCounters counters;
  std::map<std::string, std::string> properties, defaults;
};

// Keeps the options and revenue it is given, for RecordedOptions and RecordedRevenue to hand out.
class RecordingAttribution final : public IAttribution {
 public:
  void Start(const std::string& appToken, const AttributionOptions& o) override {
    // An empty token leaves it not started, or stops it if it was running. The options are stored
    // either way, so the sink can report the refusal and RecordedOptions can show it.
    started = !appToken.empty();
    options = o;
    if (options.logSink) options.logSink(started ? "started" : "not started: no app token");
  }
  bool Started() const override { return started; }
  void TrackAdRevenue(const AdRevenue& revenue) override {
    // Revenue tracked before a successful Start is lost, not held back for later.
    if (started) revenues.push_back(revenue);
  }
  std::vector<AdRevenue> revenues;
  AttributionOptions options;

 private:
  bool started = false;
};

class RecordingSocial final : public ISocial {
 public:
  void Initialize() override { initialized = true; }
  bool IsInitialized() const override { return initialized; }
  // Does not depend on Initialize, so the options can be set before or after it. A later call
  // replaces the earlier values.
  void SetDataProcessingOptions(const std::vector<std::string>& o, int c, int s) override {
    options = o, country = c, state = s;
  }

  std::vector<std::string> options;

 private:
  bool initialized = false;
  int country = 0, state = 0;
};

class MemoryNotifications final : public INotifications {
 public:
  void Schedule(const ScheduledNotification& n) override {
    // Removing the old entry first keeps at most one pending notification per id. Scheduling id 7
    // twice leaves the second one, at the end of the list.
    Cancel(n.id);
    pending.push_back(n);
  }
  void Cancel(int32_t id) override {
    std::erase_if(pending, [id](const ScheduledNotification& n) { return n.id == id; });
  }
  void ClearAll() override { pending.clear(); }
  std::vector<ScheduledNotification> Pending() const override { return pending; }
  void Show(const ShownNotification& n) override {
    shown.push_back(n);
    ++unflushed;
  }
  // Returns how many were shown since the previous Flush and resets that count: after two Show
  // calls it gives 2, then 0. The `shown` list itself is kept.
  int Flush(std::chrono::milliseconds) override { return std::exchange(unflushed, 0); }
  std::vector<ShownNotification> shown;

 private:
  std::vector<ScheduledNotification> pending;
  int unflushed = 0;
};

class DesktopAppStore final : public IAppStore {
 public:
  void RequestReview(std::function<void(bool)> done) override {
    // Answers false before RequestReview returns, so the caller's state must be ready for the
    // callback by then.
    if (done) done(false);
  }
  bool Share(const std::string& text) override {
    // Sharing means copying to the clipboard, so true says only that the text was handed to the
    // window. Without a window nothing is copied.
    IWindow* window = Application::Window();
    if (!window) return false;
    window->SetClipboardText(text);
    return true;
  }
};
}  // namespace

IHaptics& Haptics() { return *HapticsSlot(); }
// Passing null restores the counting version. The previous object is destroyed here, so a
// reference obtained earlier from Haptics() must not be used afterwards.
void SetHaptics(std::unique_ptr<IHaptics> haptics) { HapticsSlot() = haptics ? std::move(haptics) : CreateCountingHaptics(); }
std::unique_ptr<IHaptics> CreateCountingHaptics() { return std::make_unique<CountingHaptics>(); }
std::unique_ptr<IAdNetwork> CreateOfflineAdNetwork() { return std::make_unique<OfflineAdNetwork>(); }
IAdNetwork& AdNetwork() { return *AdNetworkSlot(); }
void SetAdNetwork(std::unique_ptr<IAdNetwork> network) {
  AdNetworkSlot() = network ? std::move(network) : CreateOfflineAdNetwork();
}
const char* AdFormatName(AdFormat format) {
  switch (format) {
    case AdFormat::Interstitial: return "INTER";
    case AdFormat::Rewarded: return "REWARDED";
    case AdFormat::AppOpen: return "APPOPEN";
    case AdFormat::Banner: return "BANNER";
  }
  // Reached only by a value outside the four listed formats. The switch has no default, so a
  // compiler can warn when a new format lacks a name.
  return "UNKNOWN";
}
IAttribution& Attribution() { return *AttributionSlot(); }
void SetAttribution(std::unique_ptr<IAttribution> a) { AttributionSlot() = a ? std::move(a) : CreateRecordingAttribution(); }
ISocial& Social() { return *SocialSlot(); }
void SetSocial(std::unique_ptr<ISocial> s) { SocialSlot() = s ? std::move(s) : CreateRecordingSocial(); }
std::unique_ptr<IAnalytics> CreateMemoryAnalytics() { return std::make_unique<MemoryAnalyticsService>(); }
// Any other implementation gives a shared empty list, so the returned reference is valid in both
// cases. For the memory version it refers to the live list: it must not outlive the service, and a
// later LogEvent may invalidate iterators into it.
const std::vector<AnalyticsRecord>& KeptEvents(const IAnalytics& analytics) {
  static const std::vector<AnalyticsRecord> none;
  auto* memory = dynamic_cast<const MemoryAnalyticsService*>(&analytics);
  return memory ? memory->events : none;
}
std::unique_ptr<IAttribution> CreateRecordingAttribution() { return std::make_unique<RecordingAttribution>(); }
const std::vector<AdRevenue>& RecordedRevenue(const IAttribution& attribution) {
  static const std::vector<AdRevenue> none;
  auto* recording = dynamic_cast<const RecordingAttribution*>(&attribution);
  return recording ? recording->revenues : none;
}
std::unique_ptr<ISocial> CreateRecordingSocial() { return std::make_unique<RecordingSocial>(); }
const AttributionOptions& RecordedOptions(const IAttribution& attribution) {
  static const AttributionOptions none;
  auto* recording = dynamic_cast<const RecordingAttribution*>(&attribution);
  return recording ? recording->options : none;
}
// Returns a copy, unlike the accessors above, so the result stays usable after SetSocial replaces
// the object.
std::vector<std::string> RecordedDataProcessingOptions(const ISocial& social) {
  auto* recording = dynamic_cast<const RecordingSocial*>(&social);
  return recording ? recording->options : std::vector<std::string>{};
}
std::unique_ptr<INotifications> CreateMemoryNotifications() { return std::make_unique<MemoryNotifications>(); }
const std::vector<ShownNotification>& ShownNotifications(const INotifications& notifications) {
  static const std::vector<ShownNotification> none;
  auto* memory = dynamic_cast<const MemoryNotifications*>(&notifications);
  return memory ? memory->shown : none;
}

// Function-local, so each is built after (and torn down before) the log it may write to.
namespace {
std::unique_ptr<IAnalytics>& AnalyticsSlot() {
  static std::unique_ptr<IAnalytics> slot = CreateMemoryAnalytics();
  return slot;
}
std::unique_ptr<INotifications>& NotificationsSlot() {
  static std::unique_ptr<INotifications> slot = CreateMemoryNotifications();
  return slot;
}
}  // namespace

IAnalytics& Analytics() { return *AnalyticsSlot(); }
void SetAnalytics(std::unique_ptr<IAnalytics> analytics) {
  // The outgoing service gets up to two seconds to write what it holds, which can block the caller
  // for that long.
  if (AnalyticsSlot()) AnalyticsSlot()->Flush(std::chrono::milliseconds(2000));
  // The old service is destroyed before the new one is installed. The slot is empty in between, so
  // a destructor must not call Analytics().
  AnalyticsSlot().reset();
  AnalyticsSlot() = analytics ? std::move(analytics) : CreateMemoryAnalytics();
}
INotifications& Notifications() { return *NotificationsSlot(); }
void SetNotifications(std::unique_ptr<INotifications> notifications) {
  // Pending and shown notifications go with the old object; nothing is carried over to its
  // replacement.
  NotificationsSlot().reset();
  NotificationsSlot() = notifications ? std::move(notifications) : CreateMemoryNotifications();
}
std::unique_ptr<IAppStore> CreateDesktopAppStore() { return std::make_unique<DesktopAppStore>(); }
