/*
 * Shared string constants with which callers of GUIController open, close and look up screens, so
 * that each screen has one spelling in code. They are compile-time text with no state behind them.
 * Adding a screen takes two edits, a constant and an entry in the list at the end, because nothing
 * links the two automatically.
 */
#pragma once
// The screen names: each is the key of a loaded screen in GUIController::listGuis and the name of
// its template under resources/GUI/.
struct GUINamesVesmar {
  static constexpr const char* GamePlay = "GamePlayGUI";
  static constexpr const char* Home = "HomeGUI";
  static constexpr const char* Loading = "LoadingGUI";
  static constexpr const char* LuckySpin = "LuckySpinGUI";
  static constexpr const char* Setting = "SettingGUI";
  static constexpr const char* SelectTeam = "SelectTeamGUI";
  static constexpr const char* Rate = "RateGUI";
  static constexpr const char* Shop = "ShopGUI";
  static constexpr const char* WeaponShop = "WeaponShopGUI";
  static constexpr const char* Reward = "RewardGUI";
  static constexpr const char* NoReward = "NoRewardGUI";
  static constexpr const char* Win = "WinGUI";
  static constexpr const char* Lose = "LoseGUI";
  static constexpr const char* ShowRole = "ShowRoleGUI";
  static constexpr const char* MiniMap = "MiniMapGUI";
  static constexpr const char* NextBot = "NextBotGUI";
  static constexpr const char* DailyReward = "DailyRewardGUI";
  static constexpr const char* DailyQuest = "DailyQuestGUI";
  static constexpr const char* GameplayPopup = "GameplayPopupGUI";
  static constexpr const char* GameplayTryPopup = "GameplayTryPopupGUI";
  // The constant and its text part ways here: the map key and the template are both
  // "BoosterPackageGUI", with neither "Gameplay" nor "Popup" in them.
  static constexpr const char* GameplayBoosterPackagePopup = "BoosterPackageGUI";
  // The text drops "Popup" here too, whereas GameplayPopup keeps it in "GameplayPopupGUI".
  static constexpr const char* SandboxSelectPopup = "SandboxSelectGUI";
  static constexpr const char* Prize = "PrizeGUI";

  // Every name above, in the order above.
  static constexpr const char* All[] = {
      GamePlay, Home, Loading, LuckySpin, Setting, SelectTeam, Rate, Shop, WeaponShop, Reward, NoReward,
      Win, Lose, ShowRole, MiniMap, NextBot, DailyReward, DailyQuest, GameplayPopup, GameplayTryPopup,
      GameplayBoosterPackagePopup, SandboxSelectPopup, Prize,
  };
};
