/*
 * Draws one shop item and raises OnSelect when it is picked. The shop calls SetUp for each item it
 * shows, so a cell can change its item many times; ResetState then rebuilds the badges and the
 * equipped mark, and runs again whenever the store reports a skin change.
 */
#include "screens/shop/ShopItemVesmar.h"

#include "platform/component_registry.h"
#include "platform/ui.h"
#include "progression/data/ShopDataVesmar.h"
#include "progression/store/DataManagerVesmar.h"

HIDEOUT_COMPONENT(ShopItemVesmar) { ShopItemVesmar::RegisterFields(type); }

void ShopItemVesmar::RegisterFields(ComponentType& type) {
  type.Field("icon", &ShopItemVesmar::icon);
  type.Field("mainButton", &ShopItemVesmar::mainButton);
  type.Field("priceText", &ShopItemVesmar::priceText);
  type.Field("buyGroup", &ShopItemVesmar::buyGroup);
  type.Field("selectedGroup", &ShopItemVesmar::selectedGroup);
  type.Field("spinGroup", &ShopItemVesmar::spinGroup);
  type.Field("dailyGroup", &ShopItemVesmar::dailyGroup);
  type.Field("curGroup", &ShopItemVesmar::curGroup);
}

namespace {
void Show(GameObject* go, bool value) {
  if (go) go->SetActive(value);
}
}  // namespace

void ShopItemVesmar::SetUp(ShopDataVesmar* data) {
  currentData = data;
  if (!data) return;
  if (priceText) priceText->SetText(std::to_string(data->Price));
  ResetState();
  if (icon) {
    icon->SetSprite(data->Avatar ? MakeSprite(data->Avatar) : nullptr);
    if (data->Avatar) icon->SetNativeSize();
  }
  // The equipped item announces itself, which lets the shop make it the tried item without a tap.
  // The listener must therefore be attached before SetUp runs.
  if (data->IsSelected()) {
    OnSelect(this);
    Show(curGroup, true);
    Show(selectedGroup, true);
  } else {
    Show(selectedGroup, false);
  }
}

// Hides the badges first, so at most one shows: a locked spin item ends with spinGroup alone, an
// owned one with none. The highlight is not touched.
void ShopItemVesmar::ResetState() {
  isSelected = false;
  Show(buyGroup, false);
  Show(spinGroup, false);
  Show(dailyGroup, false);
  if (!currentData) return;
  Show(curGroup, currentData->IsSelected());
  if (currentData->IsUnlocked()) return;
  switch (currentData->UnlockType) {
    case UnlockTypeVesmar::Unlock: Show(buyGroup, true); break;
    case UnlockTypeVesmar::Spin: Show(spinGroup, true); break;
    case UnlockTypeVesmar::DailyReward: Show(dailyGroup, true); break;
  }
}

void ShopItemVesmar::Select(bool value) {
  isSelected = value;
  if (value) OnSelect(this);
  Show(selectedGroup, value);
}

void ShopItemVesmar::Start() {
  if (mainButton) mainButton->onClick.AddListener([this] { OnClickMainButton(); });
  if (DataManagerVesmar* store = DataManagerVesmar::Ins()) skinToken = store->OnChangeSkin.Add([this] { ResetState(); });
}

void ShopItemVesmar::OnDestroy() {
  // The callback captures this cell, so it must not outlive it.
  if (DataManagerVesmar* store = DataManagerVesmar::Ins(); store && skinToken) store->OnChangeSkin.Remove(skinToken);
}
