#pragma once
// Dates as the game stores them: 100 ns ticks since 0001-01-01 00:00 with a kind, the 64-bit
// binary form kept in the preference store (JsonDateTime), and the calendar-day test.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

enum class DateTimeKind : uint8_t { Unspecified = 0, Utc = 1, Local = 2 };

// Year, month (1-12), day (1-31), hour, minute, second and the ticks below a second.
struct CalendarFields {
  int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;
  int64_t subsecondTicks = 0;
  bool operator==(const CalendarFields&) const = default;
};

// Utc and Local dates hold the UTC instant in `ticks`; a Local date reads its calendar in the
// current time zone (TZ). Unspecified dates hold calendar ticks of no zone, read and subtracted
// as if UTC (the default, 0001-01-01 00:00, is one).
struct DateTime {
  using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;
  static constexpr int64_t TICKS_PER_SECOND = 10'000'000;
  static constexpr int64_t TICKS_PER_DAY = 86'400 * TICKS_PER_SECOND;
  static constexpr int64_t UNIX_EPOCH_TICKS = 621'355'968'000'000'000;  // 1970-01-01 00:00
  static constexpr int64_t MAX_TICKS = 3'155'378'975'999'999'999;       // 9999-12-31 23:59:59.9999999

  int64_t ticks = 0;
  DateTimeKind kind = DateTimeKind::Unspecified;

  // The instant, as a date of `kind`; clamped to 0001-01-01 .. 9999-12-31.
  static DateTime FromTimePoint(std::chrono::system_clock::time_point instant, DateTimeKind kind = DateTimeKind::Local);
  // The current local date from the wall clock.
  static DateTime Now();
  static DateTime UtcNow();
  // A UTC date from its calendar fields.
  static DateTime FromUtc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
  // A local date from its calendar fields in the current time zone.
  static DateTime FromLocal(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

  // The instant; saturates outside the range of system_clock (years 1678 to 2262).
  std::chrono::system_clock::time_point ToTimePoint() const;
  // The calendar fields as this date's kind reads them.
  CalendarFields Calendar() const;

  // Time elapsed from `earlier` to this date.
  Ticks operator-(const DateTime& earlier) const { return Ticks(ticks - earlier.ticks); }
  bool operator==(const DateTime&) const = default;
};

// The stored form: bits 0-61 the ticks, bits 62-63 the kind (01 UTC, 10 local, so a local date
// reads as a negative number).
struct JsonDateTime {
  int64_t value = 0;

  JsonDateTime() = default;
  explicit JsonDateTime(int64_t binary) : value(binary) {}
  JsonDateTime(const DateTime& date);  // NOLINT: converts implicitly, like the date it stores
  operator DateTime() const;           // NOLINT

  // {"value":<value>}
  std::string ToJson() const;
  // None when the text is not such a record or holds no valid date.
  static std::optional<JsonDateTime> FromJson(const std::string& text);
};

namespace DateTimeExtension {
// True when `current` falls on a later calendar day than `compare`, each read in its own calendar.
bool IsDayAfter(const DateTime& current, const DateTime& compare);
}  // namespace DateTimeExtension
