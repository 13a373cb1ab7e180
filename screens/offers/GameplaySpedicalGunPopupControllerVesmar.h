#pragma once
// The try popup: the special weapon the player stood on, for a rewarded video. The match stands
// still while it is open; the skip button grows in after 1.5 s of real time.
#include "platform/tween.h"
#include "screens/framework/BaseGUI.h"

class Button;
class Image;
class Text;
class Transform;
class WeaponDataVesmar;

class GameplaySpedicalGunPopupControllerVesmar : public BaseGUI {
 public:
  static constexpr float SKIP_DELAY = 1.5f;  // real seconds before the skip button grows in
  static constexpr float SKIP_GROW = 0.5f;

  Text* popupText = nullptr;
  Image* weaponIcon = nullptr;  // optional: the weapon's picture
  Button* videoButton = nullptr;
  Button* skipButton = nullptr;
  Transform* skipParrent = nullptr;
  WeaponDataVesmar* curData = nullptr;
  std::function<void()> onComplete;

  void SetUp() override;
  // Parameter 0: the weapon record; parameter 1: the action that gives it.
  void Open(const GUIParams& initParams, std::function<void()> finish = {}) override;
  void OnVideoButtonClick();
  void OnSkipButtonClick();

  static void RegisterFields(ComponentType& type);

 private:
  void Finish(bool give);
  Tween skipTween;
  bool videoPending = false;
};
