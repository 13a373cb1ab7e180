/*
 * Gives the game one set of typed choices and fixed values to compile against. The enumerations
 * are scoped with a 32-bit base, so a value becomes its number only through an explicit cast,
 * which the ToString overloads make to look up a name. The structs hold compile-time constants
 * alone and need no instance, so a changed value reaches only code that is rebuilt.
 */
#pragma once
// The game's shared words: enumerations (their numbers are stored in content and screen
// parameters, so they bind), the constant classes, layers and tags.
#include <cstdint>
#include <string>

// The roster's ActiveList tests for Seeker alone, so a number other than 0 selects the hider list
// there. A value-initialised team is Seeker, the zero entry.
enum class TeamNextBot : int32_t { Seeker = 0, Hider = 1 };
enum class GameModeNextBot : int32_t { Normal = 0, NextBot = 1 };
enum class GameplayModeNextbot : int32_t { Normal = 0, Sandbox = 1 };
enum class BoosterTypeVesmar : int32_t { Speed = 0, Invisible = 1, Scan = 2 };
enum class ItemTypeVesmar : int32_t { Booster = 0, Weapon = 1 };  // ItemsSpawnVesmar::ItemTypeVesmar
enum class MissionTypeVesmar : int32_t { KillAll = 0, CollectObject = 1, PlaceObject = 2 };
enum class MapMissionTypeVesmar : int32_t { Kill = 0, Survive = 1, Jump = 2, CollectWeapon = 3 };
enum class CountTypeVesmar : int32_t { Multi = 0, Once = 1 };
enum class CheckTypeVesmar : int32_t { X = 0, Z = 1 };  // DoorVesmar::CheckTypeVesmar
enum class AttackTypeVesmar : int32_t { Kill = 0, KnockBack = 1, Stun = 2 };
// ToString uses these numbers as array positions, so they run from 0 without gaps. A next state
// numbered 9 instead of 8 would print as "9" even with its name added to the table.
enum class CharacterAnimStateVesmar : int32_t {
  Idle = 0, Run = 1, Attack = 2, Reload = 3, BlindFold = 4, Found = 5, Die = 6, Win = 7
};
// Weapon is 2 here but 1 in ItemTypeVesmar, so a stored number means something only together with
// its enumeration.
enum class InventoryTypeVesmar : int32_t { Hat = 0, Skin = 1, Weapon = 2 };
enum class UnlockTypeVesmar : int32_t { Unlock = 0, Spin = 1, DailyReward = 2 };
enum class RewardTypeNextBot : int32_t { ShopItem = 0, Coin = 1 };
enum class SettingTypeNextBot : int32_t { Vibrate = 0, Sfx = 1, Music = 2, AllSound = 3 };
enum class PetStateVesmar : int32_t { Idle = 0, Run = 1 };  // PetModelVesmar::PetStateVesmar

// The value's name ("Scan", "Hider"); the number as text for a value without a name.
std::string ToString(TeamNextBot v);
std::string ToString(GameModeNextBot v);
std::string ToString(GameplayModeNextbot v);
std::string ToString(BoosterTypeVesmar v);
std::string ToString(ItemTypeVesmar v);
std::string ToString(MissionTypeVesmar v);
std::string ToString(MapMissionTypeVesmar v);
std::string ToString(CountTypeVesmar v);
std::string ToString(CheckTypeVesmar v);
std::string ToString(AttackTypeVesmar v);
std::string ToString(CharacterAnimStateVesmar v);
std::string ToString(InventoryTypeVesmar v);
std::string ToString(UnlockTypeVesmar v);
std::string ToString(RewardTypeNextBot v);
std::string ToString(SettingTypeNextBot v);
std::string ToString(PetStateVesmar v);

// Integer and float entries are mixed, and integer entries divide as integers: TIME_USE_SCAN_SKILL
// / TIME_USE_SPEED_SKILL is 30 / 60, which gives 0 and not 0.5.
struct ConstantsVesmar {
  static constexpr int32_t MAX_SPIN_COUNT = 10;
  static constexpr int32_t KEY_TO_OPEN_BOX = 3;
  static constexpr int32_t TIME_BLIND_FOLD = 5;
  static constexpr int32_t TIME_USE_SCAN_SKILL = 30;
  // Negative, unlike the other TIME_USE entries, so a countdown started from it is already below
  // zero.
  static constexpr int32_t TIME_USE_ADD_BULLET_SKILL = -1;
  static constexpr int32_t TIME_USE_INVISIBLE_SKILL = 60;
  static constexpr int32_t TIME_USE_SPEED_SKILL = 60;
  static constexpr float TIME_SCALE_DOWN_ATTACK = 0.2f;
  static constexpr float TIME_SPAWN_NEW_ITEM = 60;
  static constexpr int32_t MAX_MOVE_SPEED_LEVEL = 10;
  static constexpr int32_t MAX_ATTACK_SPEED_LEVEL = 10;
  static constexpr int32_t NUM_ADD_BULLET_SKILL = 10;
  static constexpr int32_t MAX_TIME_REVIVE = 1;
  static constexpr int32_t TIME_DELAY_SPIN = 120;
  static constexpr float SEEKER_ROTATE_SPEED = 10;
  static constexpr float HIDER_ROTATE_SPEED = 13;
  static constexpr int32_t TIME_SHOW_FULL_GAMEPLAY = 5;
  static constexpr float SEEKER_SEE_RANGE = 60;
  static constexpr float HIDER_SEE_RANGE = 10;
  static constexpr float MAX_DAMAGE = 350;
  static constexpr float MAX_FIRE_RATE = 0.06f;
  static constexpr float MAX_MAGAZINE = 100;
  static constexpr float NUM_SPAWN_SPECIAL_WEAPON = 0.5f;
  static constexpr float SENSITIVITY_MAX_CHANGE = 0.5f;
  static constexpr float JETPACK_TIME = 5;
  static constexpr float TIME_TO_JETPACK = 0.1f;
  static constexpr float JETPACK_REFILLTIME = 60;
  static constexpr float ARROW_TARGET_RANGE = 80;
};

// Plain numbers, not bit masks: 6 | 7 is 7, so combining the hider and seeker values directly
// would leave the seeker value alone.
struct LayerConstantsVesmar {
  static constexpr int32_t DEFAULT = 0;
  static constexpr int32_t HIDER_LAYER = 6;
  static constexpr int32_t SEEKER_LAYER = 7;
  static constexpr int32_t OBSTACLE_LAYER = 8;
  static constexpr int32_t ITEM_LAYER = 9;
  static constexpr int32_t ALWAY_ON_TOP_ENEMY = 10;
  static constexpr int32_t ALWAY_ON_TOP_ALLY = 15;
};

// These are character pointers, so == between two of them compares addresses; compare the text,
// for example through std::string_view.
struct TagNamesVesmar {
  static constexpr const char* Attackable = "Attackable";
  static constexpr const char* Seeker = "Seeker";
  static constexpr const char* Wall = "Wall";
};
