#include "match/input/RemoteSwitchesVesmar.h"

#include <map>

#if __has_include("services/RemoteConfigManager.h")
#include "services/RemoteConfigManager.h"
#define HIDEOUT_HAS_REMOTE_CONFIG 1
#endif

namespace {
std::map<int32_t, bool>& Overrides() {
  static std::map<int32_t, bool> overrides;
  return overrides;
}
}  // namespace

bool RemoteSwitchesVesmar::Get(int32_t index, bool fallback) {
  auto it = Overrides().find(index);
  if (it != Overrides().end()) return it->second;
#ifdef HIDEOUT_HAS_REMOTE_CONFIG
  if (RemoteConfigManager* manager = RemoteConfigManager::Ins()) {
    if (index >= 0 && static_cast<size_t>(index) < manager->RemoteData.size())
      return manager->RemoteData[static_cast<size_t>(index)].Data == "True";
  }
#endif
  return fallback;
}

void RemoteSwitchesVesmar::Override(int32_t index, std::optional<bool> value) {
  if (value)
    Overrides()[index] = *value;
  else
    Overrides().erase(index);
}

void RemoteSwitchesVesmar::ClearOverrides() { Overrides().clear(); }
