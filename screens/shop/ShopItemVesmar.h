#pragma once
// One item cell of a shop: the item's icon and price, and badges for how a locked item is had
// (price, lucky spin, daily reward), the selection highlight and the equipped mark. Tapping it
// selects it (the shop then tries the item on).
#include "platform/scene.h"
#include "progression/data/CallbackList.h"

class Button;
class ComponentType;
class Image;
class ShopDataVesmar;
class Text;

class ShopItemVesmar : public Component {
 public:
  Image* icon = nullptr;
  Button* mainButton = nullptr;
  Text* priceText = nullptr;
  GameObject* buyGroup = nullptr;       // price badge (locked, bought in the shop)
  GameObject* selectedGroup = nullptr;  // selection highlight
  GameObject* spinGroup = nullptr;      // won on the lucky spin
  GameObject* dailyGroup = nullptr;     // given by the daily rewards
  GameObject* curGroup = nullptr;       // equipped mark
  CallbackList<ShopItemVesmar*> OnSelect;
  bool isSelected = false;

  ShopDataVesmar* CurrentData() const { return currentData; }
  void SetCurrentData(ShopDataVesmar* data) { currentData = data; }

  // Shows `data`; the equipped item of its type selects itself (raising OnSelect).
  void SetUp(ShopDataVesmar* data);
  // Badges and equipped mark from the store; not selected.
  void ResetState();
  void Select(bool value);
  void OnClickMainButton() { Select(true); }

  void Start() override;
  void OnDestroy() override;

  static void RegisterFields(ComponentType& type);

 private:
  ShopDataVesmar* currentData = nullptr;
  int skinToken = 0;
};
