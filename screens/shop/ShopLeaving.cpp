/*
 * Decides whether leaving a shop brings an interstitial, and carries out the leaving itself.
 */
#include "screens/shop/ShopLeaving.h"

#include "progression/store/DataManagerVesmar.h"
#include "screens/framework/GUIController.h"
#include "screens/framework/GUINamesVesmar.h"
#include "services/RemoteConfigManager.h"

namespace {
constexpr size_t REMOTE_INTERSTITIAL_ON_SHOP_CLOSE = 0;
}

bool ShopLeaving::ShowsInterstitial() {
  DataManagerVesmar* store = DataManagerVesmar::Ins();
  // The last argument makes the answer no by default.
  return store && store->CanShowFull() && RemoteConfigManager::ReadBool(REMOTE_INTERSTITIAL_ON_SHOP_CLOSE, false);
}

void ShopLeaving::Leave(const char* shopName) {
  if (GUIController* gui = GUIController::Ins()) {
    gui->HideGUI(shopName);
    gui->ShowGUI(GUINamesVesmar::Home);
  }
  // The reset runs even when there is no screen controller.
  if (DataManagerVesmar* store = DataManagerVesmar::Ins()) store->ResetCurrentSkin();
}
