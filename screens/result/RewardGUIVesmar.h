#pragma once
// The reward screen: one reward (coins or a shop item), granted at once (claim mode) or offered
// again for a rewarded video (offer mode, after the caller granted it once).
#include <optional>

#include "platform/ui.h"
#include "progression/data/RewardDataVesmar.h"
#include "screens/framework/BaseGUI.h"

class UiParticleEffect;

class RewardGUIVesmar : public BaseGUI {
 public:
  Image* rewardIcon = nullptr;
  Text* rewardText = nullptr;
  SpritePtr coinSprite;
  Button* getItButton = nullptr;
  Button* loseItButton = nullptr;
  GameObject* loseItParent = nullptr;
  Button* claimButton = nullptr;
  Text* getText = nullptr;
  UiParticleEffect* rewardEffect = nullptr;  // the burst behind the reward
  std::optional<RewardDataVesmar> reward;

  void SetUp() override;
  // [0] RewardDataVesmar (or a pointer to one), [1] bool offer mode, [2] text of the offer button.
  void Open(const GUIParams& initParams, std::function<void()> finish = {}) override;

  // Unlocks (and equips) a shop item not yet owned; otherwise pays the reward's coins.
  static void Claim(const RewardDataVesmar& reward);
  void OnClickGetItButton();
  void OnClickLoseItButton();

  static void RegisterFields(ComponentType& type);

 private:
  void ShowReward();
  void CloseSelf();
};
