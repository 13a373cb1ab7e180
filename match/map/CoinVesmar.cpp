#include "match/map/CoinVesmar.h"

#include "platform/component_registry.h"
#include "progression/store/DataManagerVesmar.h"

HIDEOUT_COMPONENT(CoinVesmar) { CollectableItemVesmar::RegisterFields(type); }

void CoinVesmar::OnHitCharacter(PlayerVesmar* player) {
  CollectableItemVesmar::OnHitCharacter(player);
  if (DataManagerVesmar* store = DataManagerVesmar::Ins()) store->SetCoin(store->Coin() + 1);
  TakeAway();
  RaiseCollect();
}
