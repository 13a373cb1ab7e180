// Scene files and object templates (Scenes/, Templates/, GUI/): built into a fresh world, then
// the world is cleared. A failed build must leave nothing behind.
#include "engine/core/loader.h"
#include "fuzz/fuzz_support.h"
#include "platform/scene.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::SetUpOnce();
  auto json = fuzz::ParseJson(data, size);
  if (!json) return 0;
  ResetWorld();
  std::string error;
  if (json->is_object() && json->contains("objects"))
    engine::BuildScene(*json, "Scenes/Fuzz.json", error);
  else
    engine::BuildTree(*json, "Templates/Fuzz.json", nullptr, error);
  for (int i = 0; i < 3; ++i) GetWorld().Step(1.0f / 60);
  ResetWorld();
  return 0;
}
