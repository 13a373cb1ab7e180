#pragma once
// The daily-reward calendar: one reward per day, day index = position.
#include <vector>

#include "platform/image.h"
#include "progression/data/DataAsset.h"
#include "progression/data/RewardDataVesmar.h"

struct DailyRewardDataVesmar : RewardDataVesmar {
  ImagePtr RewardIcon;  // picture of the calendar cell
};

class DailyRewardDatasVesmar : public DataAsset {
 public:
  std::vector<DailyRewardDataVesmar> Datas;
};
