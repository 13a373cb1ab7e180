/*
 * Checks the text of a countdown in its hour and minute forms, and the padding of a lone seconds
 * value. Seconds are rounded up to a whole number before they are split, so a carry runs through
 * to the larger parts.
 */
#include <gtest/gtest.h>

#include <limits>

#include "runtime/prefs/timer_extension.h"

namespace {

struct FormatCase {
  float seconds;
  const char* hours;
  const char* minutes;
};

class CountdownText : public ::testing::TestWithParam<FormatCase> {};

TEST_P(CountdownText, RoundsUpToWholeSecondsAndPadsEachPart) {
  EXPECT_EQ(TimerExtension::GetHourFormat(GetParam().seconds), GetParam().hours);
  EXPECT_EQ(TimerExtension::GetMinuteFormat(GetParam().seconds), GetParam().minutes);
}

// 59.5 rounds up to 60 and so gives 00:01:00, not 00:00:60. The minute form folds hours into the
// minutes: 3725 s is 62 minutes and 5 seconds. Negative and NaN input both give zero.
INSTANTIATE_TEST_SUITE_P(
    Times, CountdownText,
    ::testing::Values(FormatCase{0.0f, "00:00:00", "00:00"}, FormatCase{0.01f, "00:00:01", "00:01"},
                      FormatCase{9.0f, "00:00:09", "00:09"}, FormatCase{59.0f, "00:00:59", "00:59"},
                      FormatCase{59.5f, "00:01:00", "01:00"}, FormatCase{65.0f, "00:01:05", "01:05"},
                      FormatCase{119.2f, "00:02:00", "02:00"}, FormatCase{599.0f, "00:09:59", "09:59"},
                      FormatCase{600.0f, "00:10:00", "10:00"}, FormatCase{3600.0f, "01:00:00", "60:00"},
                      FormatCase{3725.0f, "01:02:05", "62:05"}, FormatCase{35999.0f, "09:59:59", "599:59"},
                      FormatCase{35999.5f, "10:00:00", "600:00"}, FormatCase{36000.0f, "10:00:00", "600:00"},
                      FormatCase{360000.0f, "100:00:00", "6000:00"},
                      // never shown by a countdown, but no nonsense either
                      FormatCase{-3.5f, "00:00:00", "00:00"},
                      FormatCase{std::numeric_limits<float>::quiet_NaN(), "00:00:00", "00:00"}));

TEST(SecondText, PadsZeroToNine) {
  struct Case {
    int second;
    const char* text;
  };
  // Padding covers 0 to 9 only; -4 keeps its sign and gets no zero.
  for (const Case& c : {Case{0, "00"}, Case{7, "07"}, Case{9, "09"}, Case{10, "10"}, Case{120, "120"}, Case{-4, "-4"}})
    EXPECT_EQ(TimerExtension::GetSecondFormat(c.second), c.text) << c.second;
}

}  // namespace
