#pragma once
#include "match/map/CollectableItemVesmar.h"

// A coin: one coin for the player's purse.
class CoinVesmar : public CollectableItemVesmar {
 public:
  static constexpr const char* kTypeName = "CoinVesmar";
  void OnHitCharacter(PlayerVesmar* player) override;
};
