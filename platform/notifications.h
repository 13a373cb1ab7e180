#pragma once
// The platform's local notifications: schedule by identifier after a delay, with a title, a text
// and a channel; cancel one; clear all; and show one now. The memory stand-in keeps the schedule
// and what it was asked to show; the desktop one shows through the desktop notification service
// on the session bus (D-Bus, org.freedesktop.Notifications), from a thread of its own. The game
// keeps its own record of when each reminder falls due and asks for it to be shown then.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct ScheduledNotification {
  int32_t id = 0;
  int64_t delaySeconds = 0;  // from the moment it was scheduled
  std::string title, text, channel;
};

struct ShownNotification {
  std::string title, text;
};

class INotifications {
 public:
  virtual ~INotifications() = default;
  // Replaces a notification of the same id.
  virtual void Schedule(const ScheduledNotification& notification) = 0;
  virtual void Cancel(int32_t id) = 0;
  virtual void ClearAll() = 0;
  virtual std::vector<ScheduledNotification> Pending() const = 0;
  // Shows a notification now without waiting for the service to answer.
  virtual void Show(const ShownNotification& notification) = 0;
  // Waits up to `wait` until everything given to Show was handed over (or given up); answers
  // how many of them the service took.
  virtual int Flush(std::chrono::milliseconds wait) = 0;
};

std::unique_ptr<INotifications> CreateMemoryNotifications();
// What a memory service was asked to show (empty for any other kind).
const std::vector<ShownNotification>& ShownNotifications(const INotifications& notifications);
// Shows through org.freedesktop.Notifications on the session bus. No bus, or no service on it,
// is one log line (once), not an error.
std::unique_ptr<INotifications> CreateDesktopNotifications(const std::string& appName);

// The process-wide service; a memory one until SetNotifications installs another.
INotifications& Notifications();
void SetNotifications(std::unique_ptr<INotifications> notifications);
