#include "platform/clock.h"

#include <charconv>
#include <cstdlib>
#include <cstring>

namespace {

// HIDEOUT_CLOCK_OFFSET (whole seconds, may be negative) moves the calendar for a try-out of
// daily features and reminders without touching the system clock.
std::chrono::seconds OffsetFromEnvironment() {
  const char* text = std::getenv("HIDEOUT_CLOCK_OFFSET");
  long long seconds = 0;
  if (!text || !*text) return {};
  auto r = std::from_chars(text, text + std::strlen(text), seconds);
  if (r.ec != std::errc() || *r.ptr != '\0') return {};
  return std::chrono::seconds(seconds);
}

class SystemWallClock final : public IWallClock {
 public:
  std::chrono::system_clock::time_point Now() override { return std::chrono::system_clock::now() + offset; }

 private:
  const std::chrono::seconds offset = OffsetFromEnvironment();
};

std::unique_ptr<IWallClock>& Installed() {
  static std::unique_ptr<IWallClock> clock = CreateSystemWallClock();
  return clock;
}

}  // namespace

std::unique_ptr<IWallClock> CreateSystemWallClock() { return std::make_unique<SystemWallClock>(); }

IWallClock& WallClock() { return *Installed(); }

void SetWallClock(std::unique_ptr<IWallClock> clock) {
  Installed() = clock ? std::move(clock) : CreateSystemWallClock();
}
