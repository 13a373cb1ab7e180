/*
 * Turns a time in seconds into clock text, with one shared rounding step and one shared padding
 * step.
 */
#include "runtime/prefs/timer_extension.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// Whole seconds, rounded up; 0 for negative or NaN times, capped at the int range.
int64_t TotalSeconds(float second) {
  const double total = std::ceil(static_cast<double>(second));
  // Written as a negated test so that NaN, which fails every comparison, also gives 0.
  if (!(total > 0.0)) return 0;
  constexpr double MAX_SECONDS = std::numeric_limits<int32_t>::max();
  // Capped before the cast, since casting infinity or a huge double to an integer is undefined.
  return static_cast<int64_t>(total < MAX_SECONDS ? total : MAX_SECONDS);
}

std::string TwoDigits(int64_t value) { return (value <= 9 ? "0" : "") + std::to_string(value); }

}  // namespace

std::string TimerExtension::GetHourFormat(float second) {
  const int64_t total = TotalSeconds(second);
  return TwoDigits(total / 3600) + ":" + TwoDigits(total % 3600 / 60) + ":" + TwoDigits(total % 60);
}

std::string TimerExtension::GetMinuteFormat(float second) {
  const int64_t total = TotalSeconds(second);
  return TwoDigits(total / 60) + ":" + TwoDigits(total % 60);
}

std::string TimerExtension::GetSecondFormat(int second) {
  // Negatives skip TwoDigits, which would turn -5 into "0-5".
  return second >= 0 ? TwoDigits(second) : std::to_string(second);
}
