/*
 * Turns vocabulary enumerations into readable text through one shared lookup. The macro writes a
 * ToString overload per type, each with its own compile-time table of names, and passes the
 * value's number to Name as a position in that table.
 */
#include "match/vocabulary/Vocabulary.h"

#include <array>
#include <string_view>

namespace {
// N is deduced from the table, so the bound follows its length. With the two team names, 1 gives
// "Hider", while 2 and -1 come back as "2" and "-1".
template <size_t N> std::string Name(int v, const std::array<std::string_view, N>& names) {
  if (v >= 0 && static_cast<size_t>(v) < N) return std::string(names[v]);
  return std::to_string(v);
}
}  // namespace

// The names need the sv suffix: plain literals would make an array of const char*, which Name does
// not accept.
#define HIDEOUT_ENUM_NAMES(Type, ...)                                                  \
  std::string ToString(Type v) {                                                       \
    static constexpr std::array names{__VA_ARGS__};                                    \
    return Name(static_cast<int>(v), names);                                           \
  }

using namespace std::string_view_literals;
// Names must stand in numeric order. Nothing checks this: swapped names compile and print wrongly.
HIDEOUT_ENUM_NAMES(TeamNextBot, "Seeker"sv, "Hider"sv)
HIDEOUT_ENUM_NAMES(GameModeNextBot, "Normal"sv, "NextBot"sv)
HIDEOUT_ENUM_NAMES(GameplayModeNextbot, "Normal"sv, "Sandbox"sv)
HIDEOUT_ENUM_NAMES(BoosterTypeVesmar, "Speed"sv, "Invisible"sv, "Scan"sv)
HIDEOUT_ENUM_NAMES(ItemTypeVesmar, "Booster"sv, "Weapon"sv)
HIDEOUT_ENUM_NAMES(MissionTypeVesmar, "KillAll"sv, "CollectObject"sv, "PlaceObject"sv)
HIDEOUT_ENUM_NAMES(MapMissionTypeVesmar, "Kill"sv, "Survive"sv, "Jump"sv, "CollectWeapon"sv)
HIDEOUT_ENUM_NAMES(CountTypeVesmar, "Multi"sv, "Once"sv)
HIDEOUT_ENUM_NAMES(CheckTypeVesmar, "X"sv, "Z"sv)
HIDEOUT_ENUM_NAMES(AttackTypeVesmar, "Kill"sv, "KnockBack"sv, "Stun"sv)
HIDEOUT_ENUM_NAMES(CharacterAnimStateVesmar, "Idle"sv, "Run"sv, "Attack"sv, "Reload"sv, "BlindFold"sv,
                   "Found"sv, "Die"sv, "Win"sv)
HIDEOUT_ENUM_NAMES(InventoryTypeVesmar, "Hat"sv, "Skin"sv, "Weapon"sv)
HIDEOUT_ENUM_NAMES(UnlockTypeVesmar, "Unlock"sv, "Spin"sv, "DailyReward"sv)
HIDEOUT_ENUM_NAMES(RewardTypeNextBot, "ShopItem"sv, "Coin"sv)
HIDEOUT_ENUM_NAMES(SettingTypeNextBot, "Vibrate"sv, "Sfx"sv, "Music"sv, "AllSound"sv)
HIDEOUT_ENUM_NAMES(PetStateVesmar, "Idle"sv, "Run"sv)
