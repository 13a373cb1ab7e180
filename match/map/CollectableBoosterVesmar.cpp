#include "match/map/CollectableBoosterVesmar.h"

#include "platform/component_registry.h"

HIDEOUT_COMPONENT(CollectableBoosterVesmar) {
  CollectableItemVesmar::RegisterFields(type);
  type.Field("curType", &CollectableBoosterVesmar::curType);
}

void CollectableBoosterVesmar::OnHitCharacter(PlayerVesmar* player) {
  CollectableItemVesmar::OnHitCharacter(player);
  TakeAway();
  RaiseCollect();
}
