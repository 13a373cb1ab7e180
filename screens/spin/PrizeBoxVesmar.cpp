/*
 * Switches one box between its closed and opened look and passes clicks to OnClickBox; it grants
 * nothing itself. SetUpBox loads the contents and hides them, and ShowOpened reveals what SetUpBox
 * prepared, so it has to come second.
 */
#include "screens/spin/PrizeBoxVesmar.h"

#include <string>

#include "platform/component_registry.h"
#include "platform/ui.h"
#include "progression/data/ShopDataVesmar.h"
#include "screens/spin/PrizeGUIVesmar.h"

HIDEOUT_COMPONENT(PrizeBoxVesmar) { PrizeBoxVesmar::RegisterFields(type); }

void PrizeBoxVesmar::RegisterFields(ComponentType& type) {
  type.Field("mainButton", &PrizeBoxVesmar::mainButton);
  type.Field("coinGroup", &PrizeBoxVesmar::coinGroup);
  type.Field("coinText", &PrizeBoxVesmar::coinText);
  type.Field("box", &PrizeBoxVesmar::box);
  type.Field("onLight", &PrizeBoxVesmar::onLight);
  type.Field("skinIcon", &PrizeBoxVesmar::skinIcon);
  type.Field("prizeGUI", &PrizeBoxVesmar::prizeGUI);
}

void PrizeBoxVesmar::Start() {
  if (mainButton)
    mainButton->onClick.AddListener([this] {
      // Looked up at click time, so the owner may assign the handler after Start.
      if (OnClickBox) OnClickBox(this);
    });
}

void PrizeBoxVesmar::SetUpBox(int32_t coins, ShopDataVesmar* item) {
  isOpened = false;
  shopData = item;
  // An item replaces the coins: 50 with an item stores 0, while 50 without one stores 50 and the
  // text reads +50.
  coinQualtity = item ? 0 : coins;
  if (mainButton) mainButton->SetInteractable(true);
  if (box) box->SetActive(true);
  if (coinGroup) coinGroup->SetActive(false);
  if (skinIcon) skinIcon->gameObject->SetActive(false);
  if (onLight) onLight->SetActive(false);
  if (coinText) coinText->SetText("+" + std::to_string(coinQualtity));
  if (skinIcon && item && item->Avatar) skinIcon->SetSprite(MakeSprite(item->Avatar));
}

void PrizeBoxVesmar::ShowOpened() {
  isOpened = true;
  if (box) box->SetActive(false);
  if (onLight) onLight->SetActive(true);
  // An opened box takes no more clicks until SetUpBox runs again.
  if (mainButton) mainButton->SetInteractable(false);
  if (shopData) {
    if (skinIcon) skinIcon->gameObject->SetActive(true);
  } else if (coinGroup) {
    coinGroup->SetActive(true);
  }
}
