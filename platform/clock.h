#pragma once
// The wall clock: real calendar time, for what is meant to follow the calendar (daily rewards,
// free-spin timers). Game logic reads frame time from platform/time.h instead. Tests install a
// ManualWallClock to move time.
#include <chrono>
#include <memory>

class IWallClock {
 public:
  virtual ~IWallClock() = default;
  virtual std::chrono::system_clock::time_point Now() = 0;  // the current instant
};

// Reads std::chrono::system_clock.
std::unique_ptr<IWallClock> CreateSystemWallClock();

// The process-wide clock; the system clock until SetWallClock installs another.
IWallClock& WallClock();
// Replaces the process-wide clock; nullptr restores the system clock.
void SetWallClock(std::unique_ptr<IWallClock> clock);

// A clock that stands still until it is set or advanced.
class ManualWallClock final : public IWallClock {
 public:
  explicit ManualWallClock(std::chrono::system_clock::time_point now = {}) : now_(now) {}
  std::chrono::system_clock::time_point Now() override { return now_; }
  void Set(std::chrono::system_clock::time_point now) { now_ = now; }
  void Advance(std::chrono::system_clock::duration by) { now_ += by; }

 private:
  std::chrono::system_clock::time_point now_;
};
