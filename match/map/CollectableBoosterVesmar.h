#pragma once
#include "match/map/CollectableItemVesmar.h"
#include "match/vocabulary/Vocabulary.h"

// A booster pick-up: gives the player its booster; a scan booster switches the scan view on.
class CollectableBoosterVesmar : public CollectableItemVesmar {
 public:
  static constexpr const char* kTypeName = "CollectableBoosterVesmar";
  BoosterTypeVesmar curType = BoosterTypeVesmar::Speed;

  void SetBooster(BoosterTypeVesmar type) { curType = type; }
  void OnHitCharacter(PlayerVesmar* player) override;

  // Identifier of the delayed call that ends a picked-up scan.
  static constexpr const char* SCAN_TWEEN_ID = "MapScanBooster";

 private:
  // A picked-up scan shows every character through walls for TIME_USE_SCAN_SKILL seconds.
  static void StartScan();
};
