/*
 * Looks up boolean switches by index, preferring a locally forced value over the remote
 * configuration.
 */
#include "match/input/RemoteSwitchesVesmar.h"

#include <map>

#include "services/RemoteConfigManager.h"

namespace {
std::map<int32_t, bool>& Overrides() {
  static std::map<int32_t, bool> overrides;
  return overrides;
}
}  // namespace

bool RemoteSwitchesVesmar::Get(int32_t index, bool fallback) {
  auto it = Overrides().find(index);
  if (it != Overrides().end()) return it->second;
  // Checked before the cast, since a negative index would become a huge size_t. Overrides are
  // searched earlier, so they work for any index.
  if (index < 0) return fallback;
  return RemoteConfigManager::ReadBool(static_cast<size_t>(index), fallback);
}

void RemoteSwitchesVesmar::Override(int32_t index, std::optional<bool> value) {
  if (value)
    Overrides()[index] = *value;
  else
    Overrides().erase(index);
}

void RemoteSwitchesVesmar::ClearOverrides() { Overrides().clear(); }
