#pragma once
// Shared set-up of the fuzz targets: logs off, content from resources/, an in-memory store.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/log.h"
#include "platform/preferences.h"
#include "platform/resources.h"

namespace fuzz {
inline void SetUpOnce() {
  static const bool done = [] {
    Log::SetEnabled(false);
    Resources::SetRoot(HIDEOUT_RESOURCES_DIR);
    SetPreferences(CreateMemoryPreferences());
    return true;
  }();
  (void)done;
}
inline std::string Text(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }
// The input as JSON, or none when it does not parse (the parser itself never throws here).
inline std::optional<nlohmann::json> ParseJson(const uint8_t* data, size_t size) {
  nlohmann::json j = nlohmann::json::parse(data, data + size, nullptr, false);
  if (j.is_discarded()) return std::nullopt;
  return j;
}
}  // namespace fuzz
