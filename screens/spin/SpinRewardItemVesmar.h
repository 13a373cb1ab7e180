#pragma once
// A milestone of the spin-count bar: an item claimable once the spin count reaches `value`.
#include <cstdint>

#include "platform/math.h"
#include "platform/scene.h"

class Button;
class ComponentType;
class Image;
class LuckySpinGUIVesmar;
class ShopDataVesmar;
class Text;

class SpinRewardItemVesmar : public Component {
 public:
  int32_t value = 0;  // spin count needed
  GameObject* curEffect = nullptr;
  Button* rewardButton = nullptr;
  Image* bgImage = nullptr;
  Image* icon = nullptr;
  // Tints of the milestone: [0] threshold not met, [1] claimable, [2] claimed.
  Color bgColors[3] = {{0.08f, 0.1f, 0.18f, 1}, {0.94f, 0.59f, 0.16f, 1}, {0.2f, 0.6f, 0.35f, 1}};
  ShopDataVesmar* dataReward = nullptr;
  LuckySpinGUIVesmar* spinGUI = nullptr;
  Text* levelText = nullptr;

  void OnSpinCountChange(int32_t count);
  // Grants the item (one save) and shows it on the reward screen; only while claimable.
  void OnClick();

  void Start() override;
  void OnDestroy() override;

  static void RegisterFields(ComponentType& type);

 private:
  void Show(int state);
  int countToken = 0;
};
