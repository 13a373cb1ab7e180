#pragma once
// The platform's local notifications: schedule by identifier after a delay, with a title, a text
// and a channel; cancel one; clear all. The desktop stand-in keeps the schedule in memory (tests
// and the reminders' own bookkeeping read it); nothing is shown.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct ScheduledNotification {
  int32_t id = 0;
  int64_t delaySeconds = 0;  // from the moment it was scheduled
  std::string title, text, channel;
};

class INotifications {
 public:
  virtual ~INotifications() = default;
  // Replaces a notification of the same id.
  virtual void Schedule(const ScheduledNotification& notification) = 0;
  virtual void Cancel(int32_t id) = 0;
  virtual void ClearAll() = 0;
  virtual std::vector<ScheduledNotification> Pending() const = 0;
};

std::unique_ptr<INotifications> CreateMemoryNotifications();
