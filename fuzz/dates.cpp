// Stored dates: the text of a JsonDateTime record, read back and taken apart.
#include "fuzz/fuzz_support.h"
#include "runtime/prefs/date_time.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::SetUpOnce();
  auto stored = JsonDateTime::FromJson(fuzz::Text(data, size));
  if (!stored) return 0;
  DateTime date = *stored;
  CalendarFields fields = date.Calendar();
  (void)fields;
  (void)date.ToTimePoint();
  DateTime now = DateTime::FromUtc(2026, 3, 10, 12);
  (void)DateTimeExtension::IsDayAfter(now, date);
  (void)DateTimeExtension::IsDayAfter(date, now);
  (void)(now - date);
  // What is read back is what is written again.
  if (JsonDateTime(date).value != stored->value) __builtin_trap();
  return 0;
}
