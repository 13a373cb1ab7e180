/*
 * Adds one coin to the stored purse on pick-up, then removes the item.
 */
#include "match/map/CoinVesmar.h"

#include "platform/component_registry.h"
#include "progression/store/DataManagerVesmar.h"

HIDEOUT_COMPONENT(CoinVesmar) { CollectableItemVesmar::RegisterFields(type); }

void CoinVesmar::OnHitCharacter(PlayerVesmar* player) {
  CollectableItemVesmar::OnHitCharacter(player);
  if (DataManagerVesmar* store = DataManagerVesmar::Ins()) store->AddCoin(1);  // saturates at the int32 maximum
  // The item is gone before OnCollect runs.
  TakeAway();
  RaiseCollect();
}
