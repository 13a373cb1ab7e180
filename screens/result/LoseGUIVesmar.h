#pragma once
// The lose screen: once per match a revive for a rewarded video while a countdown runs, the
// map's missions, the way home and, in sandbox mode, a respawn. Game time stands still while it
// is open.
#include <vector>

#include "platform/tween.h"
#include "screens/framework/BaseGUI.h"

class Button;
class HomeMissionControllerVesmar;
class Image;
class Text;

class LoseGUIVesmar : public BaseGUI {
 public:
  float timeWaitRevive = 5;  // seconds of real time
  Image* progressImage = nullptr;
  Text* countDownTime = nullptr;
  Button* reviveButton = nullptr;
  Button* homeButton = nullptr;
  Button* respawnButton = nullptr;
  Button* noThanksButton = nullptr;  // gives the revive up at once
  Transform* reviveButtonParent = nullptr;
  Transform* homeButtonParent = nullptr;
  std::vector<HomeMissionControllerVesmar*> missionController;
  Tween currentTween;
  bool isGiveUp = false;

  void SetUp() override;
  void Open(const GUIParams& initParams, std::function<void()> finish = {}) override;
  void Close(std::function<void()> finish = {}) override;

  void OnClickReviveButton();
  void OnClickHomeButton();
  void OnClickRespawnButton();
  void OnClickNoThanksButton();
  void OnGiveUpRevive();

  static void RegisterFields(ComponentType& type);

 private:
  void StartCountDown();
  void CloseSelf();
  bool leaving = false;  // a button has led away: further presses do nothing
};
