/*
 * Checks how dates and booleans survive being stored as preferences. A date is a tick count for a
 * UTC instant plus a kind; the time zone matters only when calendar fields are turned into ticks
 * or read back. The cases follow that path upwards: ticks and time points, the packed 64-bit
 * number and its JSON record, values stored under preference keys, and last the calendar-day
 * comparison. Zone, wall clock and preference store are process-wide state, so tests set them
 * through scoped helpers or a fixture.
 */
#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/preferences.h"
#include "runtime/prefs/date_time.h"
#include "runtime/prefs/prefs_extension.h"
#include "tests/prefs/test_support.h"

namespace {

using namespace std::chrono;
using prefs_test::ErrorCapture;
using prefs_test::ScopedTimeZone;

// Derived as 730119 days from 0001-01-01 to 2000-01-01, times 864000000000 ticks a day.
constexpr int64_t Y2000_TICKS = 630822816000000000;
// POSIX zone strings give the offset to add to local time to reach UTC, so the sign is reversed:
// -9 lies east of Greenwich.
constexpr const char* TOKYO = "JST-9";                          // UTC+9, no clock changes
// Summer time runs from the last Sunday of March to the last Sunday of October, ending at 3:00
// local time.
constexpr const char* BERLIN = "CET-1CEST,M3.5.0,M10.5.0/3";   // UTC+1, +2 in summer

// The last argument counts ticks within the second, so it ranges from 0 to 9999999.
CalendarFields Fields(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int64_t sub = 0) {
  return CalendarFields{y, mo, d, h, mi, s, sub};
}

// Gives each test an empty in-memory store in place of the process-wide one and removes it
// afterwards, so keys set by one test can't be read by the next.
class StoredPreferences : public ::testing::Test {
 protected:
  void SetUp() override { SetPreferences(CreateMemoryPreferences()); }
  void TearDown() override { SetPreferences(nullptr); }
};

// ---------------------------------------------------------------------------------------------
// The tick count and its binary form.

TEST(DateTicks, CountHundredNanosecondsFromTheFirstDayOfYearOne) {
  EXPECT_EQ(DateTime::FromUtc(1, 1, 1).ticks, 0);
  EXPECT_EQ(DateTime::FromUtc(1970, 1, 1).ticks, DateTime::UNIX_EPOCH_TICKS);
  EXPECT_EQ(DateTime::FromUtc(2000, 1, 1).ticks, Y2000_TICKS);
  // One second holds 10000000 ticks, so the start of the last second lies 9999999 before the last
  // valid tick.
  EXPECT_EQ(DateTime::FromUtc(9999, 12, 31, 23, 59, 59).ticks, DateTime::MAX_TICKS - 9999999);
  EXPECT_EQ(DateTime::FromUtc(2024, 2, 29, 13, 5, 9).Calendar(), Fields(2024, 2, 29, 13, 5, 9));
  EXPECT_EQ(DateTime{}.Calendar(), Fields(1, 1, 1));
}

TEST(DateTicks, ConvertToAndFromTimePointsKeepingTenthsOfMicroseconds) {
  const auto instant = system_clock::from_time_t(946684800) + nanoseconds(123456789);  // 2000-01-01Z
  const DateTime date = DateTime::FromTimePoint(instant, DateTimeKind::Utc);
  // 123456789 ns make 1234567 whole ticks; the remaining 89 ns are dropped, which is why the way
  // back yields 123456700 ns.
  EXPECT_EQ(date.ticks, Y2000_TICKS + 1234567);
  EXPECT_EQ(date.Calendar(), Fields(2000, 1, 1, 0, 0, 0, 1234567));
  EXPECT_EQ(date.ToTimePoint(), system_clock::from_time_t(946684800) + nanoseconds(123456700));
  EXPECT_EQ(DateTime{}.ToTimePoint(), system_clock::time_point::min());  // year 1 is out of its range
  // The minimum is -9223372036854775808 ns, or -92233720368547758.08 ticks. The expected value
  // ends in 59 because the division rounds down; rounding towards zero would end in 58.
  EXPECT_EQ(DateTime::FromTimePoint(system_clock::time_point::min()).ticks, DateTime::UNIX_EPOCH_TICKS - 92233720368547759);
}

TEST(DateTicks, NowReadsTheInstalledWallClock) {
  ScopedTimeZone zone(TOKYO);
  prefs_test::ScopedWallClock clock(system_clock::from_time_t(946684800));
  // Ticks stay at the UTC instant even for a local date; only the calendar view adds Tokyo's nine
  // hours.
  EXPECT_EQ(DateTime::Now(), (DateTime{Y2000_TICKS, DateTimeKind::Local}));
  EXPECT_EQ(DateTime::Now().Calendar(), Fields(2000, 1, 1, 9));
  (*clock).Advance(hours(15));
  // 15 hours on it is 15:00 UTC, which is already midnight of the next day in Tokyo.
  EXPECT_EQ(DateTime::Now().Calendar(), Fields(2000, 1, 2, 0));
  EXPECT_EQ(DateTime::UtcNow().Calendar(), Fields(2000, 1, 1, 15));
}

TEST(JsonDateTime, KeepsTheKindInTheTopTwoBits) {
  ScopedTimeZone zone(TOKYO);
  struct Case {
    DateTime date;
    int64_t binary;
  };
  const Case cases[] = {
      {DateTime{}, 0},
      {DateTime::FromUtc(2000, 1, 1), Y2000_TICKS | (int64_t{1} << 62)},
      {DateTime::FromLocal(2000, 1, 1, 9), -8592549220854775808},  // the UTC instant with bit 63 set
  };
  for (const Case& c : cases) {
    EXPECT_EQ(JsonDateTime(c.date).value, c.binary);
    EXPECT_EQ(static_cast<DateTime>(JsonDateTime(c.binary)), c.date);
  }
  // The number is 630822816000000000 ticks plus 2^62, the bit that marks a UTC date.
  EXPECT_EQ(JsonDateTime(DateTime::FromUtc(2000, 1, 1)).ToJson(), "{\"value\":5242508834427387904}");
  EXPECT_LT(JsonDateTime(DateTime::FromLocal(2024, 6, 1)).value, 0);
}

TEST(JsonDateTime, ReadsOnlyRecordsHoldingAValidDate) {
  // Whitespace after the colon is accepted.
  EXPECT_EQ(JsonDateTime::FromJson("{\"value\": -8592549220854775808}")->value, -8592549220854775808);
  EXPECT_EQ(JsonDateTime::FromJson("{\"value\":9838058853282163712}")->value, -8608685220427387904);  // unsigned bits
  // Kind bits 11 (a local time of a repeated hour) read as a local date, in the form written back.
  const auto ambiguous = JsonDateTime::FromJson("{\"value\":-4294967296000000000}");
  ASSERT_TRUE(ambiguous.has_value());
  // Clearing the two kind bits leaves 316718722427387904 ticks; setting bit 63 alone gives this
  // value.
  EXPECT_EQ(ambiguous->value, -8906653314427387904);
  EXPECT_EQ(JsonDateTime(static_cast<DateTime>(*ambiguous)).value, ambiguous->value);
  // Rejected in turn: empty text, no JSON, no object, no value, a string, a fraction, and a tick
  // count out of range.
  for (const char* bad : {"", "garbage", "[1]", "{}", "{\"value\":\"5\"}", "{\"value\":1.5}",
                          "{\"value\":4611686018427387903}"})  // ticks past 9999-12-31
    EXPECT_FALSE(JsonDateTime::FromJson(bad).has_value()) << bad;
}

// ---------------------------------------------------------------------------------------------
// Stored dates and booleans.

TEST_F(StoredPreferences, DatesReadBackAsTheSameDateAndTime) {
  ScopedTimeZone zone(BERLIN);
  const DateTime summer = DateTime::FromLocal(2024, 7, 15, 13, 45, 30);
  const DateTime winter = DateTime::FromLocal(2024, 1, 15, 23, 59, 59);
  const DateTime utc = DateTime::FromTimePoint(system_clock::from_time_t(1718454645) + microseconds(250), DateTimeKind::Utc);
  for (const DateTime& date : {summer, winter, utc}) {
    // Every round overwrites the same key, so after the loop the store holds the UTC date, the
    // last in the list.
    PlayerPrefsExtension::SetDateTime("LAST_TIME_LOGIN", date);
    const DateTime back = PlayerPrefsExtension::GetDateTime("LAST_TIME_LOGIN");
    EXPECT_EQ(back, date);
    EXPECT_EQ(back.Calendar(), date.Calendar());
  }
  EXPECT_EQ(summer.Calendar(), Fields(2024, 7, 15, 13, 45, 30));
  EXPECT_EQ(Preferences().GetString("LAST_TIME_LOGIN"), JsonDateTime(utc).ToJson());
}

TEST_F(StoredPreferences, ALocalDateIsReadInTheCurrentTimeZone) {
  {
    ScopedTimeZone zone(TOKYO);
    PlayerPrefsExtension::SetDateTime("FREE_SPIN_TIME_KEY", DateTime::FromLocal(2000, 1, 1, 9));
  }
  ScopedTimeZone zone(BERLIN);
  // Nine o'clock in Tokyo is 00:00 UTC, which Berlin's winter clock shows as 01:00.
  EXPECT_EQ(PlayerPrefsExtension::GetDateTime("FREE_SPIN_TIME_KEY").Calendar(), Fields(2000, 1, 1, 1));
}

TEST_F(StoredPreferences, MissingEmptyOrUnreadableDatesGiveTheDefaultAndAreReportedOnce) {
  const DateTime fallback = DateTime::FromUtc(2020, 5, 5);
  ErrorCapture errors;
  EXPECT_EQ(PlayerPrefsExtension::GetDateTime("absent", fallback), fallback);
  Preferences().SetString("empty", "");
  EXPECT_EQ(PlayerPrefsExtension::GetDateTime("empty", fallback), fallback);
  Preferences().SetInt("wrong-type", 5);
  EXPECT_EQ(PlayerPrefsExtension::GetDateTime("wrong-type", fallback), fallback);
  // A missing key, an empty string and a value of another type fall back silently; only text that
  // fails to parse is reported.
  EXPECT_TRUE(errors.lines.empty());

  Preferences().SetString("broken", "{\"value\":");
  // Read twice on purpose: both reads return the fallback, but the second adds no error line.
  EXPECT_EQ(PlayerPrefsExtension::GetDateTime("broken", fallback), fallback);
  EXPECT_EQ(PlayerPrefsExtension::GetDateTime("broken", fallback), fallback);
  ASSERT_EQ(errors.lines.size(), 1u);
  EXPECT_NE(errors.lines[0].find("\"broken\""), std::string::npos) << errors.lines[0];
}

TEST_F(StoredPreferences, BooleansAreTrueOnlyForExactlyOne) {
  PlayerPrefsExtension::SetBool("on", true);
  PlayerPrefsExtension::SetBool("off", false);
  EXPECT_EQ(Preferences().GetInt("on", -1), 1);
  EXPECT_EQ(Preferences().GetInt("off", -1), 0);
  Preferences().SetInt("two", 2);
  Preferences().SetInt("minus", -1);
  Preferences().SetString("text", "1");
  struct Case {
    const char* key;
    bool defaultValue, expected;
  };
  // Stored integers are paired with the opposite default to show that they override it, even 2 and
  // -1, which read as false. A missing key or a string returns whichever default is passed.
  const Case cases[] = {{"on", false, true},   {"off", true, false},    {"two", true, false},  {"minus", true, false},
                        {"absent", true, true}, {"absent", false, false}, {"text", true, true}, {"text", false, false}};
  for (const Case& c : cases) EXPECT_EQ(PlayerPrefsExtension::GetBool(c.key, c.defaultValue), c.expected) << c.key;
}

// ---------------------------------------------------------------------------------------------
// The calendar-day test.

TEST(IsDayAfter, ComparesCalendarDatesAndIgnoresTheTimeOfDay) {
  struct Case {
    DateTime current, compare;
    bool expected;
  };
  using D = DateTime;
  // Several rows would fail if day, month or hour were compared alone: February 1 follows January
  // 15 though 1 is less than 15. Nor must 24 hours pass, as 23:00 to midnight is enough.
  const Case cases[] = {
      {D::FromUtc(2024, 1, 1, 0, 1), D::FromUtc(2023, 12, 31, 23, 59), true},  // year end
      {D::FromUtc(2024, 3, 1), D::FromUtc(2024, 2, 29, 12), true},             // month end, leap year
      {D::FromUtc(2024, 2, 1), D::FromUtc(2024, 1, 15), true},                 // later month, smaller day
      {D::FromUtc(2025, 1, 5), D::FromUtc(2024, 12, 20), true},                // later year, smaller month
      {D::FromUtc(2024, 5, 11, 0, 0), D::FromUtc(2024, 5, 10, 23, 0), true},   // earlier hour, next day
      {D::FromUtc(2024, 5, 10, 23, 59), D::FromUtc(2024, 5, 10, 0, 0), false}, // same day
      {D::FromUtc(2024, 5, 10, 8), D::FromUtc(2024, 5, 10, 20), false},
      {D::FromUtc(2023, 12, 31), D::FromUtc(2024, 1, 1), false},               // earlier
      {D::FromUtc(2024, 1, 15), D::FromUtc(2024, 2, 1), false},
      {D::FromUtc(2024, 1, 31), D{}, true},                                    // never stored
  };
  for (const Case& c : cases)
    EXPECT_EQ(DateTimeExtension::IsDayAfter(c.current, c.compare), c.expected)
        << c.current.Calendar().day << " vs " << c.compare.Calendar().day;
}

TEST(IsDayAfter, LocalDatesUseTheLocalCalendar) {
  ScopedTimeZone zone(TOKYO);
  // 2023-12-31 14:30Z and 15:30Z: one UTC day, but New Year in Tokyo.
  const DateTime before = DateTime::FromLocal(2023, 12, 31, 23, 30);
  const DateTime after = DateTime::FromLocal(2024, 1, 1, 0, 30);
  EXPECT_TRUE(DateTimeExtension::IsDayAfter(after, before));
  EXPECT_FALSE(DateTimeExtension::IsDayAfter(before, after));
  // The same ticks marked as UTC read 14:30 and 15:30 on December 31, so the kind alone changes
  // the answer.
  EXPECT_FALSE(DateTimeExtension::IsDayAfter((DateTime{after.ticks, DateTimeKind::Utc}),
                                             (DateTime{before.ticks, DateTimeKind::Utc})));
}

}  // namespace
