#pragma once
// The remote-configuration switches the player and its input read, by list position:
// 6 main seeker avatar, 7 on-screen fire button of the look area, 8 jetpack.
#include <cstdint>
#include <optional>

class RemoteSwitchesVesmar {
 public:
  static constexpr int32_t MAIN_AVATAR = 6;
  static constexpr int32_t USE_DRAG_BUTTON = 7;
  static constexpr int32_t USE_JETPACK = 8;

  // The entry as a boolean ("True"); `fallback` when there is no manager or no such entry.
  static bool Get(int32_t index, bool fallback = true);
  // Forces an entry (headless runs and tests); nullopt returns it to the manager's value.
  static void Override(int32_t index, std::optional<bool> value);
  static void ClearOverrides();
};
