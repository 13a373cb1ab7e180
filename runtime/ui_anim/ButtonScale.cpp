/*
 * Polls the button's selection state once a frame, turns each change into the base class's press
 * or release call, then lets the base class step the scale.
 */
#include "runtime/ui_anim/ButtonScale.h"

#include "platform/component_registry.h"
#include "platform/ui.h"

HIDEOUT_COMPONENT(ButtonScale) {
  type.Field("zoomInScale", &ButtonScale::zoomInScale);
  type.Field("zoomSpeed", &ButtonScale::zoomSpeed);
  type.Field("button", &ButtonScale::button);
}

void ButtonScale::Awake() {
  if (!button) button = GetComponent<Button>();
}

bool ButtonScale::AcceptsPress() const { return button && button->IsInteractable(); }

void ButtonScale::LateUpdate() {
  const bool down = button && button->CurrentState() == SelectionState::Pressed;
  // A refused press leaves isPressed false, so it is tried again each frame while the button stays
  // pressed.
  if (down && !isPressed) OnPointerDown();
  else if (!down && isPressed) OnPointerUp();
  EventTriggerScaleEffectVesmar::LateUpdate();
}
