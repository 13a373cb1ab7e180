/*
 * Writes the store's coin balance into a text at Start and again on each OnCoinChange, until
 * OnDestroy removes the handler.
 */
#include "screens/home/CoinBarVesmar.h"

#include <string>

#include "platform/component_registry.h"
#include "platform/ui.h"
#include "progression/store/DataManagerVesmar.h"

HIDEOUT_COMPONENT(CoinBarVesmar) { type.Field("coinText", &CoinBarVesmar::coinText); }

void CoinBarVesmar::Start() {
  Show();
  // Token 0 means not subscribed, which keeps a repeated Start from adding a second handler.
  if (DataManagerVesmar* store = DataManagerVesmar::Ins(); store && !token) token = store->OnCoinChange.Add([this] { Show(); });
}

void CoinBarVesmar::OnDestroy() {
  if (DataManagerVesmar* store = DataManagerVesmar::Ins(); store && token) store->OnCoinChange.Remove(token);
  token = 0;
}

void CoinBarVesmar::Show() {
  DataManagerVesmar* store = DataManagerVesmar::Ins();
  if (coinText) coinText->SetText(std::to_string(store ? store->Coin() : 0));
}
