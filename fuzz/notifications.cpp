// Notification settings (stored JSON): read, written back, read again to the same settings.
#include "fuzz/fuzz_support.h"
#include "services/AlarmManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::SetUpOnce();
  auto list = ListNotificationSetting::FromJson(fuzz::Text(data, size));
  if (!list) return 0;
  auto again = ListNotificationSetting::FromJson(list->ToJson());
  if (!again || again->ToJson() != list->ToJson()) __builtin_trap();
  return 0;
}
