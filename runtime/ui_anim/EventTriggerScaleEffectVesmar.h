#pragma once
// Press feedback for any touchable widget: a press plays the button click and a soft vibration;
// the widget shrinks smoothly to zoomInScale while pressed and grows back to 1 when released.
#include "platform/scene.h"
#include "platform/ui_events.h"

class EventTriggerScaleEffectVesmar : public Component, public IPointerDownHandler, public IPointerUpHandler {
 public:
  float zoomInScale = 0.9f;
  float zoomSpeed = 0.5f;  // fraction of the remaining difference covered each frame (0..1)
  bool isPressed = false;

  // Click sound, pressed, soft vibration.
  void OnPointerDown();
  void OnPointerUp();
  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;

  // One frame's step of the scale towards its target.
  void LateUpdate() override;
  void OnDisable() override;

 protected:
  // A press the control takes (ButtonScale: only while its button is interactable).
  virtual bool AcceptsPress() const { return true; }
};
