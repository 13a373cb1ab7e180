/*
 * Loads a tab's shop list from its asset path and hands that list to OnSelect when the tab is
 * selected. Select also recolours the label and switches its outline; deselecting only restyles,
 * so the shop can turn off the old tab without raising another selection.
 */
#include "screens/shop/ShopTabVesmar.h"

#include <nlohmann/json.hpp>

#include "platform/component_registry.h"
#include "platform/ui.h"
#include "progression/data/DataAssets.h"
#include "progression/data/ListDataVesmar.h"

HIDEOUT_COMPONENT(ShopTabVesmar) { ShopTabVesmar::RegisterFields(type); }

void ShopTabVesmar::RegisterFields(ComponentType& type) {
  // A null leaves shopData as it is. The returned text is an error message, and empty means
  // success.
  type.CustomField("shopData", [](Component* c, const Json& j, LoadContext&) -> std::string {
    if (j.is_null()) return {};
    if (!j.is_string()) return "expected a shop list path (\"Data/ListHatData\")";
    auto* list = dynamic_cast<ListShopDataVesmar*>(DataAssets::Load(j.get<std::string>()));
    if (!list) return "no shop list at " + j.get<std::string>();
    static_cast<ShopTabVesmar*>(c)->shopData = list;
    return {};
  });
  type.Field("textColors", &ShopTabVesmar::textColors);
  type.Field("myText", &ShopTabVesmar::myText);
  type.Field("textOutline", &ShopTabVesmar::textOutline);
}

void ShopTabVesmar::Start() {
  if (Button* button = GetComponent<Button>()) button->onClick.AddListener([this] { OnClick(); });
}

void ShopTabVesmar::OnClick() {
  // A tap on the selected tab does nothing, so its list is not refilled.
  if (!isSelected) Select(true);
}

void ShopTabVesmar::Select(bool isSelect) {
  isSelected = isSelect;
  const size_t colour = isSelect ? 0 : 1;
  if (myText && colour < textColors.size()) myText->SetColor(textColors[colour]);
  if (textOutline) textOutline->SetEnabled(isSelect);
  if (isSelect) OnSelect(this, shopData);
}
