#pragma once
// A body skin for the human model: equipping it enables the model's skin-renderer group
// SkinTurnOnId.
#include "progression/data/ShopDataVesmar.h"

class SkinDataVesmar : public ShopDataVesmar {
 public:
  int32_t SkinTurnOnId = 0;  // index into the model's extra skin-renderer groups
};
