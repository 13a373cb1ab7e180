/*
 * Holds the fixed key texts under which the player's progress and the daily-reward calendar are
 * stored, so writer and reader name the same entry. The constants are plain C strings with no
 * behaviour. Changing a text leaves values saved under the old one unread, so the setting falls
 * back to its default.
 */
#pragma once
// Preference key texts of the player's progress. Keys made of parts are plain concatenations:
// IS_UNLOCK_SKIN + "Hat" + ID, QUEST_NUM + map ID + "2".

struct PlayerPrefsKeysVesmar {
  static constexpr const char* COIN = "Coin";
  static constexpr const char* KEY = "Key";
  static constexpr const char* MoveSpeedLevelKey = "MoveSpeedLevel";
  static constexpr const char* AttackSpeedLevelKey = "AttackSpeedLevel";
  static constexpr const char* SENSITIVITY = "SENSITIVITY";
  static constexpr const char* CAN_VIBRATE = "CAN_VIBRATE";
  static constexpr const char* IS_TUTORIAL = "IS_TUTORIAL";
  static constexpr const char* SANDBOX_TUTORIAL_STEP = "SANDBOX_TUTORIAL_STEP";
  static constexpr const char* SPIN_COUNT = "SPIN_COUNT";
  static constexpr const char* FREE_SPIN_TIME_KEY = "FREE_SPIN_TIME_KEY";
  static constexpr const char* CURRENT_REWARD_SKIN_ID = "CURRENT_REWARD_SKIN_ID";
  static constexpr const char* DAILY_QUEST_PROGRESS = "DAILY_QUEST_PROGRESS";
  static constexpr const char* IS_CLAIMED_DAILY_QUEST = "IS_CLAIMED_DAILY_QUEST";
  // Two C strings cannot be added, so one operand must be a std::string. No separator is inserted:
  // "Hat" and ID 3 give "IS_UNLOCK_SKINHat3".
  static constexpr const char* IS_UNLOCK_SKIN = "IS_UNLOCK_SKIN";
  static constexpr const char* SELECTED_SKIN = "SELECTED_SKIN";
  static constexpr const char* NUM_WATCH_SKIN = "NUM_WATCH_SKIN";
  static constexpr const char* IS_UNLOCK_MAP = "IS_UNLOCK_MAP";
  static constexpr const char* NUM_PLAY_MAP = "NUM_PLAY_MAP";
  static constexpr const char* IS_QUEST_COMPLETE = "IS_QUEST_COMPLETE";
  // For map 3 the suffixed form is "QUEST_NUM32".
  static constexpr const char* QUEST_NUM = "QUEST_NUM";
};

// The daily-reward calendar's keys.
struct PlayerPrefsKeys {
  static constexpr const char* CURRENT_DAILY_REWARD_DAY = "CURRENT_DAILY_REWARD_DAY";
  static constexpr const char* LAST_TIME_LOGIN = "LAST_TIME_LOGIN";
  static constexpr const char* IS_CLAIM_REWARD_AT = "IS_CLAIM_REWARD_AT";
};
