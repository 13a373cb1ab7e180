#include "platform/clock.h"

namespace {

class SystemWallClock final : public IWallClock {
 public:
  std::chrono::system_clock::time_point Now() override { return std::chrono::system_clock::now(); }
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
