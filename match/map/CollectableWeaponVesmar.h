#pragma once
#include "match/map/CollectableItemVesmar.h"

class WeaponDataVesmar;

// A weapon pick-up. A normal one is taken at once; a special one (a weapon the player does not own)
// is held for 1.5 s by the in-match screen and then offered in the try popup.
class CollectableWeaponVesmar : public CollectableItemVesmar {
 public:
  static constexpr const char* kTypeName = "CollectableWeaponVesmar";
  static constexpr float SPECIAL_HOLD_TIME = 1.5f;

  WeaponDataVesmar* currentData = nullptr;
  GameObject* rewardIcon = nullptr;  // optional; shown exactly on special weapons
  bool isSpecial = false;

  void OnSpawn() override;
  void SetWeapon(WeaponDataVesmar* data, bool isSpecial);
  void OnHitCharacter(PlayerVesmar* player) override;
  // Leaving a special weapon stops the hold.
  void OnTriggerExit(Collider* other) override;

  // What a normal pick-up does after its analytics event: effect, weapon, pool, sound, OnCollect.
  void GiveWeapon(PlayerVesmar* player);

 private:
  // "Collect_Weapon" (or "Collect_Weapon_Sandbox" for a normal one on a sandbox map).
  void LogCollect(const char* kind) const;
  bool holding = false;  // the player stands on this special weapon and the hold runs
};
