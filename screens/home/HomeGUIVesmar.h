#pragma once
// The hub between matches: one button per map (locked, unlockable, unlocked), the selected map's
// missions, Play (or play after a video for a locked map), coins and keys, and the ways to the
// spin, settings, shop, daily rewards, daily quests and the rating prompt. Behind it the match
// controller flies the home camera round the background map; each loop ends in a fade.
#include <cstdint>
#include <vector>

#include "platform/tween.h"
#include "platform/ui.h"
#include "screens/framework/BaseGUI.h"

class HomeMissionControllerVesmar;
class MapButtonControllerVesmar;
class MapDataVesmar;
class UiParticleEffect;

class HomeGUIVesmar : public BaseGUI {
 public:
  static HomeGUIVesmar* Ins() { return instance; }

  Button* spinButton = nullptr;
  Button* settingButton = nullptr;
  Button* shopButton = nullptr;
  Button* dailyRewardButton = nullptr;
  Button* dailyQuestButton = nullptr;
  Button* rateButton = nullptr;
  Button* playButton = nullptr;
  Button* rewardPlayButton = nullptr;
  Button* roleButton = nullptr;             // optional: plays the selected map as the role picked on the team screen
  GameObject* spinNoti = nullptr;
  UiParticleEffect* shopEffect = nullptr;
  GameObject* dailyRewardNoti = nullptr;
  Prefab mapButtonTemplate;                 // a MapButtonControllerVesmar object
  Transform* mapButtonParent = nullptr;
  std::vector<HomeMissionControllerVesmar*> missionController;
  GameObject* lockedHint = nullptr;         // shown instead of the mission rows for a locked map
  Image* blackBG = nullptr;
  TweenSequence homeCamTween;
  std::vector<MapButtonControllerVesmar*> mapButtons;
  MapButtonControllerVesmar* currentSelectedMap = nullptr;
  Button* testAds = nullptr;
  // Optional buttons for the coin offer and the upgrades (none on the current layout).
  Button* addCoinButton = nullptr;
  Button* upgradeMoveSpeedButton = nullptr;
  Button* upgradeAttackSpeedButton = nullptr;
  std::vector<Image*> keyIcons;
  std::vector<SpritePtr> keySprites;        // [0] empty slot, [1] collected key

  void SetUp() override;
  void Open(const GUIParams& initParams, std::function<void()> finish = {}) override;
  void Close(std::function<void()> finish = {}) override;
  void OnDestroy() override;

  void OnMapButtonClick(MapButtonControllerVesmar* button);
  void OnPlayButtonClick();
  void OnRewardPlayButtonClick();
  // As Play, but the map loads into the team screen instead of a Hider match with the equipped weapon.
  void OnRoleButtonClick();
  void OnClickSpinButton();
  void OnClickSettingButton();
  void OnClickShopButton();
  void OnClickDailyRewardButton();
  void OnClickDailyQuestButton();
  void OnRateButtonClick();
  void OnKeyNumChange();
  void OnCameraEndMove();
  void OnAddCoinButtonClick();
  // Never past MAX_MOVE_SPEED_LEVEL.
  void OnUpgradeMoveSpeedVideoButtonClick();
  // Takes 100 x (level + 1) coins only when the player has them, and never past
  // MAX_ATTACK_SPEED_LEVEL.
  void OnUpgradeAttackSpeedCoinButtonClick();
  void TestAds();

  MapDataVesmar* SelectedMap() const;
  static int32_t AttackSpeedPrice(int32_t level) { return 100 * (level + 1); }

  static void RegisterFields(ComponentType& type);

 private:
  void CloseSelf();
  void BuildMapButtons();
  static inline HomeGUIVesmar* instance = nullptr;
  int keyToken = 0;
  uint64_t cameraToken = 0;
};
