// Notifications shown through the desktop notification service (org.freedesktop.Notifications)
// on the user's session bus, with sd-bus, from a thread of its own: a bus that is slow or absent
// never holds up the caller.
#include <systemd/sd-bus.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <cstring>
#include <thread>
#include <utility>

#include "platform/log.h"
#include "platform/notifications.h"

namespace {
// Upper bound for one Notify call, 3 s. The destructor joins the worker, so it can wait this long
// for a call in progress.
constexpr uint64_t kCallTimeoutMicroseconds = 3'000'000;

// Two separate stores: `pending` is a list kept for the caller, and only Show puts something into
// `queue` for the worker. The threads share state under `m`; the bus handle stays local to Loop,
// so a single thread uses it.
class DesktopNotifications final : public INotifications {
 public:
  explicit DesktopNotifications(std::string app) : appName(std::move(app)) {
    worker = std::thread([this] { Loop(); });
  }
  ~DesktopNotifications() override {
    {
      // Setting the flag under the lock keeps the worker from missing it between testing its
      // condition and going to sleep. What is still queued is worked off before Loop ends.
      std::lock_guard lock(m);
      stop = true;
    }
    cv.notify_all();
    worker.join();
  }

  void Schedule(const ScheduledNotification& n) override {
    std::lock_guard lock(m);
    // One entry per id: scheduling id 7 twice leaves the later one, at the end of the list.
    std::erase_if(pending, [&](const ScheduledNotification& p) { return p.id == n.id; });
    pending.push_back(n);
  }
  void Cancel(int32_t id) override {
    std::lock_guard lock(m);
    std::erase_if(pending, [id](const ScheduledNotification& p) { return p.id == id; });
  }
  void ClearAll() override {
    std::lock_guard lock(m);
    pending.clear();
  }
  std::vector<ScheduledNotification> Pending() const override {
    std::lock_guard lock(m);
    return pending;
  }
  void Show(const ShownNotification& n) override {
    {
      std::lock_guard lock(m);
      queue.push_back(n);
    }
    cv.notify_all();
  }
  // Returns how many notifications the service accepted since the last Flush and resets the count.
  // After a timeout it covers the calls finished so far; a later one counts for the next Flush.
  int Flush(std::chrono::milliseconds wait) override {
    std::unique_lock lock(m);
    idle.wait_for(lock, wait, [this] { return queue.empty() && !busy; });
    return std::exchange(taken, 0);
  }

 private:
  void Loop() {
    sd_bus* bus = nullptr;
    bool unavailable = false;  // told once; the bus is not asked again this run
    std::unique_lock lock(m);
    while (true) {
      cv.wait(lock, [this] { return stop || !queue.empty(); });
      if (queue.empty() && stop) break;
      ShownNotification n = std::move(queue.front());
      queue.pop_front();
      // The queue can be empty while its last call is still running; busy keeps Flush waiting
      // until that result is counted.
      busy = true;
      lock.unlock();
      bool ok = false;
      if (!unavailable) {
        std::string why;
        if (!bus) {
          const int r = sd_bus_open_user(&bus);
          if (r < 0) {
            bus = nullptr;
            why = "no session bus (" + std::string(strerror(-r)) + ")";
          }
        }
        if (bus) ok = Send(bus, n, why);
        // One failure ends sending: later notifications are still taken off the queue but dropped,
        // so Flush does not wait on them.
        if (!ok) {
          unavailable = true;
          Log::Info("[Notifications] reminders are not shown: " + why);
        }
      }
      lock.lock();
      busy = false;
      if (ok) ++taken;
      idle.notify_all();
    }
    lock.unlock();
    if (bus) sd_bus_flush_close_unref(bus);
  }

  // Each step runs only while r is not negative, so the first failure skips the rest and reaches
  // the shared cleanup, where unref accepts null.
  bool Send(sd_bus* bus, const ShownNotification& n, std::string& why) {
    sd_bus_message* call = nullptr;
    sd_bus_message* reply = nullptr;
    sd_bus_error error = SD_BUS_ERROR_NULL;
    int r = sd_bus_message_new_method_call(bus, &call, "org.freedesktop.Notifications", "/org/freedesktop/Notifications",
                                           "org.freedesktop.Notifications", "Notify");
    // app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout (-1: the server's)
    if (r >= 0) r = sd_bus_message_append(call, "susss", appName.c_str(), 0u, "", n.title.c_str(), n.text.c_str());
    // A null list appends an empty array: no actions.
    if (r >= 0) r = sd_bus_message_append_strv(call, nullptr);
    // One hint: the entry count, the key, the variant's type (y, a byte) and its value, 1 for
    // normal urgency.
    if (r >= 0) r = sd_bus_message_append(call, "a{sv}", 1, "urgency", "y", static_cast<uint8_t>(1));
    if (r >= 0) r = sd_bus_message_append(call, "i", -1);
    if (r >= 0) r = sd_bus_call(bus, call, kCallTimeoutMicroseconds, &error, &reply);
    if (r < 0) {
      why = sd_bus_error_is_set(&error) && sd_bus_error_has_name(&error, SD_BUS_ERROR_SERVICE_UNKNOWN)
                ? "no notification service on the session bus"
                : "the notification service did not answer (" +
                      std::string(sd_bus_error_is_set(&error) ? error.message : strerror(-r)) + ")";
    }
    sd_bus_error_free(&error);
    sd_bus_message_unref(reply);
    sd_bus_message_unref(call);
    return r >= 0;
  }

  const std::string appName;
  mutable std::mutex m;
  std::condition_variable cv, idle;
  std::vector<ScheduledNotification> pending;
  std::deque<ShownNotification> queue;
  bool stop = false, busy = false;
  int taken = 0;
  std::thread worker;
};
}  // namespace

std::unique_ptr<INotifications> CreateDesktopNotifications(const std::string& appName) {
  return std::make_unique<DesktopNotifications>(appName);
}
