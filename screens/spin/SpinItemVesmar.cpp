/*
 * Draws one prize either as an item picture or as a coin amount, and draws it again whenever the
 * store raises OnChangeSkin. SetUp keeps the prize in currentData and ResetReward works from that
 * copy, so an item bought elsewhere turns into coins here without a new SetUp.
 */
#include "screens/spin/SpinItemVesmar.h"

#include <string>

#include "platform/component_registry.h"
#include "platform/ui.h"
#include "progression/data/ShopDataVesmar.h"
#include "progression/store/DataManagerVesmar.h"

HIDEOUT_COMPONENT(SpinItemVesmar) { SpinItemVesmar::RegisterFields(type); }

void SpinItemVesmar::RegisterFields(ComponentType& type) {
  type.Field("skinIcon", &SpinItemVesmar::skinIcon);
  type.Field("coinIcon", &SpinItemVesmar::coinIcon);
  type.Field("quantity", &SpinItemVesmar::quantity);
}

void SpinItemVesmar::SetUp(const SpinRewardItemDataVesmar& data) {
  currentData = data;
  ResetReward();
}

void SpinItemVesmar::ResetReward() {
  // Everything is hidden first, because a redraw can switch the slot from item to coins.
  if (quantity) quantity->gameObject->SetActive(false);
  if (skinIcon) skinIcon->gameObject->SetActive(false);
  if (coinIcon) coinIcon->gameObject->SetActive(false);
  DataManagerVesmar* store = DataManagerVesmar::Ins();
  ShopDataVesmar* item = currentData.Type == RewardTypeNextBot::ShopItem ? currentData.ShopReward : nullptr;
  // A missing or owned item falls through to the coin display; without a store the item counts as
  // locked.
  if (item && !(store && store->IsUnLockSkin(item))) {
    if (skinIcon) {
      if (item->Avatar) skinIcon->SetSprite(MakeSprite(item->Avatar));
      skinIcon->gameObject->SetActive(true);
    }
    return;
  }
  if (coinIcon) coinIcon->gameObject->SetActive(true);
  if (quantity) {
    quantity->SetText(std::to_string(currentData.value));
    quantity->gameObject->SetActive(true);
  }
}

void SpinItemVesmar::Start() {
  if (DataManagerVesmar* store = DataManagerVesmar::Ins()) skinToken = store->OnChangeSkin.Add([this] { ResetReward(); });
}

void SpinItemVesmar::OnDestroy() {
  // A zero token means Start never subscribed, and the store may already be gone at teardown.
  if (DataManagerVesmar* store = DataManagerVesmar::Ins(); store && skinToken) store->OnChangeSkin.Remove(skinToken);
  skinToken = 0;
}
