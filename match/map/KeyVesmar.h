#pragma once
#include "match/map/CollectableItemVesmar.h"

// A key: one key for the prize boxes.
class KeyVesmar : public CollectableItemVesmar {
 public:
  static constexpr const char* kTypeName = "KeyVesmar";
  void OnHitCharacter(PlayerVesmar* player) override;
};
