#pragma once
// A tab of the skin and hat shop: one shop list (hats or skins). Selecting it colours and
// outlines its label and hands its list to the shop.
#include <vector>

#include "platform/math.h"
#include "platform/scene.h"
#include "progression/data/CallbackList.h"

class Button;
class ComponentType;
class ListShopDataVesmar;
class Outline;
class Text;

class ShopTabVesmar : public Component {
 public:
  ListShopDataVesmar* shopData = nullptr;  // authored as a list path ("Data/ListHatData")
  std::vector<Color> textColors;           // [0] selected, [1] not selected
  Text* myText = nullptr;
  Outline* textOutline = nullptr;          // on while selected
  CallbackList<ShopTabVesmar*, ListShopDataVesmar*> OnSelect;
  bool isSelected = false;

  void Select(bool isSelect);
  void OnClick();

  void Start() override;

  static void RegisterFields(ComponentType& type);
};
