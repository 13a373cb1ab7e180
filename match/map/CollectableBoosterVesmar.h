#pragma once
#include "match/map/CollectableItemVesmar.h"
#include "match/vocabulary/Vocabulary.h"

// A booster pick-up: gives the player its booster.
class CollectableBoosterVesmar : public CollectableItemVesmar {
 public:
  BoosterTypeVesmar curType = BoosterTypeVesmar::Speed;

  void SetBooster(BoosterTypeVesmar type) { curType = type; }
  void OnHitCharacter(PlayerVesmar* player) override;
};
