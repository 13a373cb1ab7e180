#pragma once
// Distance searches of the roster, as plain-value jobs over flat position arrays.
#include <cstdint>
#include <span>

#include "platform/math.h"

// The index of the position nearest curPos goes to output[0] (first of equals; 0 when empty).
struct BotJobVesmar {
  std::span<const Vector3> enemyPos;
  std::span<int32_t> output;
  Vector3 curPos{0.0f};
  void Execute() const;
  // Runs Execute on the job workers and waits for it.
  void Run() const;
};

// output[i] = 1 when enemyPos[i] is strictly nearer than checkRange to curPos, else 0.
struct ArrowTargetJobVesmar {
  std::span<const Vector3> enemyPos;
  std::span<int32_t> output;
  Vector3 curPos{0.0f};
  float checkRange = 0;
  void Execute() const;
  // Runs Execute on the job workers and waits for it (one index per position).
  void Run() const;
};
