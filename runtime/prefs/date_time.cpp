/*
 * Converts dates between clock instants, calendar fields, 100 ns ticks and a packed 64-bit number
 * stored as JSON. The factories turn their input into ticks since year 1, clamped to the supported
 * range, and tag them with a kind. Calendar() then uses that kind to choose between plain day
 * arithmetic and the C library's time zone rules. JsonDateTime packs the kind above the ticks, and
 * its reader checks the range before unpacking.
 */
#include "runtime/prefs/date_time.h"

#include <ctime>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/clock.h"

namespace {

// The division is exact: 719162 days.
constexpr int64_t DAYS_TO_UNIX_EPOCH = DateTime::UNIX_EPOCH_TICKS / DateTime::TICKS_PER_DAY;
constexpr int KIND_SHIFT = 62;
// MAX_TICKS is below 2^62, so every clamped tick count fits under the kind bits.
constexpr uint64_t TICKS_MASK = (uint64_t{1} << KIND_SHIFT) - 1;

int64_t Clamp(int64_t ticks) { return ticks < 0 ? 0 : ticks > DateTime::MAX_TICKS ? DateTime::MAX_TICKS : ticks; }

// C++ division truncates towards zero, which would put times before 1970 in the wrong second: -1
// tick must fall in second -1, not 0.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Expects ticks of 0 or more, since the plain / and % would give negative parts below that. Tick 0
// reads as 0001-01-01 00:00.
CalendarFields FieldsOfTicks(int64_t ticks) {
  using namespace std::chrono;
  const int64_t dayCount = ticks / DateTime::TICKS_PER_DAY;
  int64_t rest = ticks % DateTime::TICKS_PER_DAY;
  const year_month_day date{sys_days{days{dayCount - DAYS_TO_UNIX_EPOCH}}};
  CalendarFields fields;
  fields.year = static_cast<int>(date.year());
  fields.month = static_cast<int>(static_cast<unsigned>(date.month()));
  fields.day = static_cast<int>(static_cast<unsigned>(date.day()));
  // Taken before the next line reduces `rest` from ticks to whole seconds of the day.
  fields.subsecondTicks = rest % DateTime::TICKS_PER_SECOND;
  rest /= DateTime::TICKS_PER_SECOND;
  fields.second = static_cast<int>(rest % 60);
  fields.minute = static_cast<int>(rest / 60 % 60);
  fields.hour = static_cast<int>(rest / 3600);
  return fields;
}

std::tm TmOf(int year, int month, int day, int hour, int minute, int second) {
  std::tm fields{};
  fields.tm_year = year - 1900;
  fields.tm_mon = month - 1;
  fields.tm_mday = day;
  fields.tm_hour = hour;
  fields.tm_min = minute;
  fields.tm_sec = second;
  // A negative value makes mktime work out for itself whether daylight saving applies on that
  // date.
  fields.tm_isdst = -1;
  return fields;
}

DateTime FromUnixSeconds(int64_t seconds, DateTimeKind kind) {
  return DateTime{Clamp(seconds * DateTime::TICKS_PER_SECOND + DateTime::UNIX_EPOCH_TICKS), kind};
}

}  // namespace

DateTime DateTime::FromTimePoint(std::chrono::system_clock::time_point instant, DateTimeKind kind) {
  // Rounds down rather than towards zero, so instants before 1970 also go to the earlier tick.
  const auto sinceEpoch = std::chrono::floor<Ticks>(instant.time_since_epoch()).count();
  return DateTime{Clamp(sinceEpoch + UNIX_EPOCH_TICKS), kind};
}

DateTime DateTime::Now() { return FromTimePoint(WallClock().Now(), DateTimeKind::Local); }

DateTime DateTime::UtcNow() { return FromTimePoint(WallClock().Now(), DateTimeKind::Utc); }

DateTime DateTime::FromUtc(int year, int month, int day, int hour, int minute, int second) {
  std::tm fields = TmOf(year, month, day, hour, minute, second);
  // timegm carries fields that are out of range: 31 April becomes 1 May.
  return FromUnixSeconds(timegm(&fields), DateTimeKind::Utc);
}

DateTime DateTime::FromLocal(int year, int month, int day, int hour, int minute, int second) {
  std::tm fields = TmOf(year, month, day, hour, minute, second);
  tzset();
  return FromUnixSeconds(std::mktime(&fields), DateTimeKind::Local);
}

std::chrono::system_clock::time_point DateTime::ToTimePoint() const {
  using Clock = std::chrono::system_clock;
  const int64_t sinceEpoch = ticks - UNIX_EPOCH_TICKS;
  // The largest clock duration in ticks. On a nanosecond clock each tick becomes 100 units, so
  // converting a date beyond this limit would overflow; the default date, in year 1, therefore
  // gives the clock's minimum.
  const int64_t limit = std::chrono::duration_cast<Ticks>(Clock::duration::max()).count();
  if (sinceEpoch >= limit) return Clock::time_point::max();
  if (sinceEpoch <= -limit) return Clock::time_point::min();
  return Clock::time_point(std::chrono::duration_cast<Clock::duration>(Ticks(sinceEpoch)));
}

CalendarFields DateTime::Calendar() const {
  if (kind != DateTimeKind::Local) return FieldsOfTicks(ticks);
  const int64_t sinceEpoch = ticks - UNIX_EPOCH_TICKS;
  const std::time_t seconds = FloorDiv(sinceEpoch, TICKS_PER_SECOND);
  std::tm local{};
  // localtime_r need not reread TZ itself, so this picks up a zone changed while running.
  tzset();
  // When the C library cannot express the date, its fields are read as if UTC.
  if (!localtime_r(&seconds, &local)) return FieldsOfTicks(ticks);
  CalendarFields fields;
  fields.year = local.tm_year + 1900;
  fields.month = local.tm_mon + 1;
  fields.day = local.tm_mday;
  fields.hour = local.tm_hour;
  fields.minute = local.tm_min;
  fields.second = local.tm_sec;
  // Never negative, because `seconds` was rounded down: 1 tick before 1970 gives second -1 and
  // 9,999,999 ticks.
  fields.subsecondTicks = sinceEpoch - int64_t{seconds} * TICKS_PER_SECOND;
  return fields;
}

JsonDateTime::JsonDateTime(const DateTime& date) {
  // Clamping first keeps the ticks from spilling into the kind bits. For 1970-01-01 UTC the result
  // is 621355968000000000 + 2^62 = 5233041986427387904.
  const uint64_t bits = (static_cast<uint64_t>(Clamp(date.ticks)) & TICKS_MASK) |
                        (static_cast<uint64_t>(date.kind) << KIND_SHIFT);
  value = static_cast<int64_t>(bits);
}

JsonDateTime::operator DateTime() const {
  const uint64_t bits = static_cast<uint64_t>(value);
  // The shift is done unsigned so that a negative (local) value yields 2 or 3 instead of copies of
  // its sign bit.
  const uint64_t kindBits = bits >> KIND_SHIFT;
  // 11 is the local kind too (a local time in the repeated hour of a clock change).
  const DateTimeKind kind = kindBits == 0 ? DateTimeKind::Unspecified
                            : kindBits == 1 ? DateTimeKind::Utc
                                            : DateTimeKind::Local;
  return DateTime{Clamp(static_cast<int64_t>(bits & TICKS_MASK)), kind};
}

std::string JsonDateTime::ToJson() const { return nlohmann::json{{"value", value}}.dump(); }

std::optional<JsonDateTime> JsonDateTime::FromJson(const std::string& text) {
  // With exceptions off, malformed text gives a discarded value, which fails the object test
  // below.
  const nlohmann::json record = nlohmann::json::parse(text, nullptr, false);
  if (!record.is_object()) return std::nullopt;
  const auto member = record.find("value");
  if (member == record.end()) return std::nullopt;
  int64_t binary = 0;
  // Parsed non-negative integers are held as unsigned, and is_number_integer() accepts those too,
  // so this test comes first. Fractions and integers too large for 64 bits parse as floats and are
  // refused.
  if (member->is_number_unsigned()) {
    // A writer that prints the bits unsigned; the same 64 bits.
    binary = static_cast<int64_t>(member->get<uint64_t>());
  } else if (member->is_number_integer()) {
    binary = member->get<int64_t>();
  } else {
    return std::nullopt;
  }
  // Must precede the conversion below, which would clamp an excessive tick count to the end of
  // 9999 instead of rejecting it.
  if ((static_cast<uint64_t>(binary) & TICKS_MASK) > static_cast<uint64_t>(DateTime::MAX_TICKS)) return std::nullopt;
  // The record in the form this store writes (kind bits 11 become 10), so that what is read is
  // what is written again.
  return JsonDateTime(static_cast<DateTime>(JsonDateTime(binary)));
}

// Compares the largest unit first, so 1 January 2024 is after 31 December 2023 despite its smaller
// month and day. Time of day is ignored: 00:01 counts as after 23:59 the evening before, and two
// times on one day give false.
bool DateTimeExtension::IsDayAfter(const DateTime& current, const DateTime& compare) {
  const CalendarFields now = current.Calendar();
  const CalendarFields then = compare.Calendar();
  if (then.year != now.year) return then.year < now.year;
  if (then.month != now.month) return then.month < now.month;
  return then.day < now.day;
}
