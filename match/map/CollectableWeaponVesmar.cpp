#include "match/map/CollectableWeaponVesmar.h"

#include "platform/component_registry.h"

HIDEOUT_COMPONENT(CollectableWeaponVesmar) {
  CollectableItemVesmar::RegisterFields(type);
  type.Field("rewardIcon", &CollectableWeaponVesmar::rewardIcon);
}

void CollectableWeaponVesmar::SetWeapon(WeaponDataVesmar* data, bool special) {
  currentData = data;
  isSpecial = special;
  if (rewardIcon) rewardIcon->SetActive(special);
}

void CollectableWeaponVesmar::OnHitCharacter(PlayerVesmar* player) { GiveWeapon(player); }

void CollectableWeaponVesmar::GiveWeapon(PlayerVesmar* player) {
  CollectableItemVesmar::OnHitCharacter(player);
  TakeAway();
  RaiseCollect();
}

void CollectableWeaponVesmar::OnTriggerExit(Collider* /*other*/) { holding = false; }
