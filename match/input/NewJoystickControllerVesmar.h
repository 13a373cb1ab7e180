#pragma once
// The movement joystick: shown where the thumb lands; publishes the stick's unit direction.
#include "match/input/ActionEvent.h"
#include "match/input/ScreenInputControllerVesmar.h"

class NewJoystickControllerVesmar : public ScreenInputControllerVesmar {
 public:
  RectTransform* pad = nullptr;    // authored
  RectTransform* thumb = nullptr;  // authored
  float maxRadius = 0;             // half the pad's width, taken on the first frame

  // Unit direction of the stick, or zero.
  static inline ActionEvent<Vector2> OnChangeInput;

  void Start() override;
  void OnBeginTouch(Vector2 pos) override;
  void OnDrag(Vector2 pos) override;
  void OnStationary(Vector2 pos) override;
  void OnEndTouch() override;

 private:
  void ShowStick(bool visible);
};
