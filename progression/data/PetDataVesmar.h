#pragma once
// A pet: its model template is spawned next to the character. No shop tab lists pets.
#include "platform/scene.h"
#include "progression/data/ShopDataVesmar.h"

class PetDataVesmar : public ShopDataVesmar {
 public:
  Prefab Model;  // pet-model object template
};
