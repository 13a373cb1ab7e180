#pragma once
// The win screen: the match reward, collected plainly (after an interstitial) or multiplied by
// the zone under the sweeping arrow after a rewarded video; then home (and now and then the
// rating prompt).
#include <cstdint>

#include "screens/framework/BaseGUI.h"

class Button;
class Text;
class MultipleCoinAnimationVesmar;
class UiParticleEffect;

class WinGUIVesmar : public BaseGUI {
 public:
  Text* multipleCoinText = nullptr;
  Text* coinText = nullptr;
  Text* rewardText = nullptr;             // "+<amount>" beside the coin
  Button* collectCoinButton = nullptr;
  Button* collectMultipleCoinButton = nullptr;
  MultipleCoinAnimationVesmar* multiplier = nullptr;
  UiParticleEffect* winEffect = nullptr;  // confetti as the screen opens
  int32_t currentCoin = 100;
  int32_t numShowWin = 0;                 // wins shown since the rating prompt was last offered

  static constexpr int32_t MATCH_REWARD = 100;

  void SetUp() override;
  void Open(const GUIParams& initParams, std::function<void()> finish = {}) override;
  void Close(std::function<void()> finish = {}) override;
  void Update() override;

  void OnClickNoThanksButton();
  void OnClickCollectMultipleCoinButton();
  void NextAndCollect();

  static void RegisterFields(ComponentType& type);

 private:
  Sequence ShowPlainCollect();
  bool collecting = false;  // a collect is under way: a second press pays nothing more
};
