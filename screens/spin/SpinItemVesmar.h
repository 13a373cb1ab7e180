#pragma once
// One slot of the wheel: a coin amount, or a locked item's picture (an owned item shows as coins).
#include "platform/scene.h"
#include "progression/data/SpinRewardDataVesmar.h"

class ComponentType;
class Image;
class Text;

class SpinItemVesmar : public Component {
 public:
  Image* skinIcon = nullptr;
  Image* coinIcon = nullptr;
  Text* quantity = nullptr;
  SpinRewardItemDataVesmar currentData;

  void SetUp(const SpinRewardItemDataVesmar& data);
  void ResetReward();

  void Start() override;
  void OnDestroy() override;

  static void RegisterFields(ComponentType& type);

 private:
  int skinToken = 0;
};
