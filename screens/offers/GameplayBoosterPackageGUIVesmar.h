#pragma once
// The in-match offer: one weapon and one booster, each for a rewarded video. The match stands
// still (time scale 0) while it is open.
#include "screens/framework/BaseGUI.h"

class BoosterDataVesmar;
class Button;
class Image;
class Text;
class WeaponDataVesmar;

class GameplayBoosterPackageGUIVesmar : public BaseGUI {
 public:
  Image* weaponIcon = nullptr;
  Text* weaponName = nullptr;
  Image* boosterIcon = nullptr;
  Text* boosterName = nullptr;
  Button* weaponButton = nullptr;
  Button* boosterButton = nullptr;
  Button* skipButton = nullptr;
  GameObject* weaponButtonParent = nullptr;
  GameObject* boosterButtonParent = nullptr;
  WeaponDataVesmar* curWeapon = nullptr;
  BoosterDataVesmar* curBooster = nullptr;
  bool isWatchAds = false;  // an offer was taken (or the map is a sandbox map): skip shows no ad

  void SetUp() override;
  // Parameter 0: the gameplay mode (GameplayModeNextbot).
  void Open(const GUIParams& initParams, std::function<void()> finish = {}) override;
  void OnWeaponButtonClick();
  void OnBoosterButtonClick();
  void OnSkipButtonClick();

  static void RegisterFields(ComponentType& type);

 private:
  void TakeWeapon();
  void TakeBooster();
  void CloseAndResume();
  bool videoPending = false;  // a video answer is awaited: further clicks wait for it
};
