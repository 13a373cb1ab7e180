/*
 * Turns authored JSON into loaded clips, an empty string meaning success and other text the error.
 */
#include "runtime/audio/AudioClipField.h"

#include <nlohmann/json.hpp>

namespace engine {
std::string ReadClip(const Json& j, AudioClipPtr& out) {
  if (j.is_null()) {
    out = nullptr;
    return {};
  }
  if (!j.is_string()) return "expected an audio clip path (\"Audio/Sfx/jump.wav\") or null";
  // A failed load leaves `out` null, whereas a value of the wrong type leaves it unchanged.
  out = Audio().LoadClip(j.get<std::string>());
  if (!out) return "no audio clip at " + j.get<std::string>();
  return {};
}

std::string ReadClipList(const Json& j, std::vector<AudioClipPtr>& out) {
  if (!j.is_array()) return "expected a list of audio clip paths";
  // Filled aside so that one bad item leaves `out` untouched.
  std::vector<AudioClipPtr> clips(j.size());
  for (size_t i = 0; i < j.size(); ++i) {
    auto err = ReadClip(j[i], clips[i]);
    if (!err.empty()) return "item " + std::to_string(i) + ": " + err;
  }
  out = std::move(clips);
  return {};
}
}  // namespace engine
