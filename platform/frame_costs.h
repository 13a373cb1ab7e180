#pragma once
// Where a frame's time goes, for benchmarks. While on, World::Step times every component frame
// call (by component type and call), every frame hook, and its own bookkeeping, on the steady
// clock; each timed piece costs about two clock reads more. Off (the default), the frame runs
// its plain loops.
#include <string>
#include <vector>

namespace FrameCosts {

struct Part {
  std::string name;  // e.g. "Update BotVesmar", "hook AfterUpdate NavigationScene"
  double ms = 0;     // total over the frames since the last Take
  long calls = 0;
};

void SetEnabled(bool on);
bool Enabled();
// The parts' totals since the last Take (most expensive first), and starts counting again.
std::vector<Part> Take();

}  // namespace FrameCosts
