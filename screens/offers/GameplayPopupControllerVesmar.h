#pragma once
// The announcement before an interstitial: how many opponents are left, then a 3-second count-down
// on real time, then the ad. The match stands still while it is open.
#include "platform/sequence.h"
#include "screens/framework/BaseGUI.h"

class Text;

class GameplayPopupControllerVesmar : public BaseGUI {
 public:
  static constexpr int COUNT_DOWN = 3;

  Text* popupText = nullptr;
  Text* countDownText = nullptr;

  // Parameter 0: the number left (int); parameter 1: 1 for seekers ("Nextbot"), else hiders.
  void Open(const GUIParams& initParams, std::function<void()> finish = {}) override;

  static void RegisterFields(ComponentType& type);

 private:
  Sequence CountDown();
  void Finish();
  uint64_t countDownIE = 0;
};
