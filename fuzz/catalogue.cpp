// Catalogue records (Data/): one file's records built and their references bound.
#include "fuzz/fuzz_support.h"
#include "progression/data/DataAssets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::SetUpOnce();
  auto json = fuzz::ParseJson(data, size);
  if (!json) return 0;
  DataAssets::Clear();
  DataAssets::FromJson("Data/Fuzz", *json);
  DataAssets::Clear();
  return 0;
}
