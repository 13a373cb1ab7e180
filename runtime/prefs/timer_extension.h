#pragma once
// Countdown texts. The time is first rounded up to whole seconds (59.5 s shows as one minute);
// negative and NaN times show as zero.
#include <string>

namespace TimerExtension {
// HH:MM:SS; the hours grow past 99 when needed (3725 gives "01:02:05", 36000 gives "10:00:00").
std::string GetHourFormat(float second);
// MM:SS; the minutes are not limited to 59 (65 gives "01:05", 3600 gives "60:00").
std::string GetMinuteFormat(float second);
// The integer with a leading "0" from 0 to 9 ("07", "12"); negative numbers are shown as they are.
std::string GetSecondFormat(int second);
}  // namespace TimerExtension
