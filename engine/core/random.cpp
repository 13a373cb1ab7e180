/*
 * Draws its values from one shared 64-bit Mersenne Twister, seeded with 12345 until InitState
 * replaces the seed. The same seed and the same order of calls therefore repeat the same results.
 */
#include "platform/random.h"

#include <cmath>
#include <random>

namespace {
std::mt19937_64& Engine() {
  static std::mt19937_64 e(12345);
  return e;
}
// Uniform in [0, 1) from 53 random bits; the same on every platform, unlike <random>'s
// distributions.
double Unit() { return static_cast<double>(Engine()() >> 11) * (1.0 / 9007199254740992.0); }
}  // namespace

void Random::InitState(uint64_t seed) { Engine().seed(seed); }

int Random::Range(int minInclusive, int maxExclusive) {
  // An empty or reversed range gives the minimum without drawing, so the sequence does not
  // advance.
  if (maxExclusive <= minInclusive) return minInclusive;
  // Range(2, 5) has span 3 and gives 2, 3 or 4.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  return minInclusive + static_cast<int>(Engine()() % span);
}

float Random::Range(float minInclusive, float maxInclusive) {
  if (maxInclusive <= minInclusive) return minInclusive;
  // Closed interval: scale by the next value after 1 so the top can be drawn.
  double u = static_cast<double>(Engine()() >> 11) * (1.0 / 9007199254740991.0);
  return static_cast<float>(minInclusive + (maxInclusive - minInclusive) * u);
}

float Random::Value() { return Range(0.0f, 1.0f); }

Vector2 Random::InsideUnitCircle() {
  // Points outside the circle are drawn again, because pulling them in would crowd the edge: (0.9,
  // 0.9) has squared length 1.62 and is rejected.
  for (;;) {
    Vector2 p(static_cast<float>(Unit() * 2 - 1), static_cast<float>(Unit() * 2 - 1));
    if (p.x * p.x + p.y * p.y <= 1) return p;
  }
}

Vector3 Random::InsideUnitSphere() {
  for (;;) {
    Vector3 p(static_cast<float>(Unit() * 2 - 1), static_cast<float>(Unit() * 2 - 1),
              static_cast<float>(Unit() * 2 - 1));
    if (p.x * p.x + p.y * p.y + p.z * p.z <= 1) return p;
  }
}

Vector3 Random::OnUnitSphere() {
  for (;;) {
    Vector3 p = InsideUnitSphere();
    float len = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
    if (len > 1e-4f) return p / len;
  }
}
