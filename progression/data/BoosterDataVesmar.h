#pragma once
// A booster pick-up: speed, invisibility or scan.
#include <string>

#include "match/vocabulary/Vocabulary.h"
#include "platform/image.h"
#include "platform/scene.h"
#include "progression/data/DataAsset.h"

class BoosterDataVesmar : public DataAsset {
 public:
  BoosterTypeVesmar Type = BoosterTypeVesmar::Speed;
  Prefab ItemTemplate;      // collectable-booster object template
  std::string BoosterName;  // shown in the booster offer
  ImagePtr BoosterIcon;
};
