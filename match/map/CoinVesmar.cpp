#include "match/map/CoinVesmar.h"

#include "platform/component_registry.h"

HIDEOUT_COMPONENT(CoinVesmar) { CollectableItemVesmar::RegisterFields(type); }

void CoinVesmar::OnHitCharacter(PlayerVesmar* player) {
  CollectableItemVesmar::OnHitCharacter(player);
  TakeAway();
  RaiseCollect();
}
