#include "match/map/KeyVesmar.h"

#include "platform/component_registry.h"

HIDEOUT_COMPONENT(KeyVesmar) { CollectableItemVesmar::RegisterFields(type); }

void KeyVesmar::OnHitCharacter(PlayerVesmar* player) {
  CollectableItemVesmar::OnHitCharacter(player);
  TakeAway();
  RaiseCollect();
}
