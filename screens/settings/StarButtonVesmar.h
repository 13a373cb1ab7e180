#pragma once
// One star of the rating prompt: reports its position when pressed.
#include <functional>

#include "platform/scene.h"
#include "platform/ui.h"

class ComponentType;

class StarButtonVesmar : public Component {
 public:
  Image* starImage = nullptr;
  Button* button = nullptr;  // the Button on this object when unset
  int currentStar = 0;       // position from 0
  std::function<void(int)> OnSelect;

  void Awake() override;
  void SetStar(int star) { currentStar = star; }
  // The star's picture; without a sprite, `tint` shows empty or filled.
  void SetSprite(const SpritePtr& sprite, const Color& tint);
  void OnClick();

  static void RegisterFields(ComponentType& type);
};
