// Stored and remote configuration values: the texts the typed readers parse.
#include "fuzz/fuzz_support.h"
#include "services/RemoteConfigManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::SetUpOnce();
  std::string text = fuzz::Text(data, size);
  (void)RemoteConfigManager::ParseBool(text);
  (void)RemoteConfigManager::ParseInt(text);
  (void)RemoteConfigManager::ParseFloat(text);
  return 0;
}
