#pragma once
// A hat: equipping it enables the model's hat-renderer group SkinTurnOnId.
#include "progression/data/ShopDataVesmar.h"

class HatDataVesmar : public ShopDataVesmar {
 public:
  int32_t SkinTurnOnId = 0;  // index into the model's hat-renderer groups
};
