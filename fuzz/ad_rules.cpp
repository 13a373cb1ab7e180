// Ad rules (stored and remote JSON): read, written back, read again to the same rules.
#include "fuzz/fuzz_support.h"
#include "services/AdManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::SetUpOnce();
  auto rules = AdsRemoteSetting::FromJson(fuzz::Text(data, size));
  if (!rules) return 0;
  auto again = AdsRemoteSetting::FromJson(rules->ToJson());
  if (!again || again->ToJson() != rules->ToJson()) __builtin_trap();
  return 0;
}
