#pragma once
// One prize box: closed until opened with a key; holds coins or the best prize.
#include <cstdint>
#include <functional>

#include "platform/scene.h"

class Button;
class ComponentType;
class Image;
class PrizeGUIVesmar;
class ShopDataVesmar;
class Text;

class PrizeBoxVesmar : public Component {
 public:
  Button* mainButton = nullptr;
  GameObject* coinGroup = nullptr;
  Text* coinText = nullptr;
  GameObject* box = nullptr;      // the closed box
  GameObject* onLight = nullptr;  // the glow of an opened box
  Image* skinIcon = nullptr;
  int32_t coinQualtity = 0;       // coins in the box
  ShopDataVesmar* shopData = nullptr;  // the item in the box, or null
  PrizeGUIVesmar* prizeGUI = nullptr;
  std::function<void(PrizeBoxVesmar*)> OnClickBox;
  bool isSkinSlot = false;  // holds the best prize
  bool isOpened = false;

  // Closed and clickable again, holding `coins`, or `item` when one is given.
  void SetUpBox(int32_t coins, ShopDataVesmar* item);
  // Shows the box open (coins or the item).
  void ShowOpened();

  void Start() override;

  static void RegisterFields(ComponentType& type);
};
