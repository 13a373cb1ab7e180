#pragma once
// Press feedback for a button: as EventTriggerScaleEffectVesmar, taking presses only while the
// button on the same object is interactable. Presses are read from the button's own state, so the
// button keeps receiving the pointer events itself.
#include "runtime/ui_anim/EventTriggerScaleEffectVesmar.h"

class Button;

class ButtonScale : public EventTriggerScaleEffectVesmar {
 public:
  Button* button = nullptr;  // the button on this object when not set

  void Awake() override;
  void LateUpdate() override;

 protected:
  bool AcceptsPress() const override;
};
