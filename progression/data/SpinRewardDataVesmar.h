#pragma once
// The lucky-spin wheel: one reward per slot, in slot order, each with a relative weight.
#include <cstdint>
#include <vector>

#include "progression/data/DataAsset.h"
#include "progression/data/RewardDataVesmar.h"

struct SpinRewardItemDataVesmar : RewardDataVesmar {
  int32_t Percent = 0;  // relative weight of the slot
};

class SpinRewardDataVesmar : public DataAsset {
 public:
  std::vector<SpinRewardItemDataVesmar> ListReward;
};
