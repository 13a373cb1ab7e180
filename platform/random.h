#pragma once
// The game's one seedable random source.
#include <cstdint>
#include "platform/math.h"

class Random {
 public:
  static void InitState(uint64_t seed);
  static int Range(int minInclusive, int maxExclusive);  // min when the range is empty
  static float Range(float minInclusive, float maxInclusive);
  static float Value();  // [0, 1]
  static Vector2 InsideUnitCircle();
  static Vector3 InsideUnitSphere();
  static Vector3 OnUnitSphere();
};
