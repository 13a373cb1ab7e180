#pragma once
// The hole of the tutorial overlay: while active it takes touches only outside its own
// rectangle, so a touch inside reaches the control beneath; while inactive it takes them all.
#include "platform/ui.h"

class TutorialHoleControllerVesmar : public Image {
 public:
  bool isActive = true;  // authored
  bool Raycast(Vector2 screenPoint) const override;
};
