#pragma once
// The virtual joystick widget: a background ring with a handle. A floating joystick appears where
// the thumb lands inside its area and hides when it lifts; a fixed one stays put; a dynamic one
// also follows a thumb that pulls beyond its range.
//
// Input is the handle's offset from the centre divided by the ring's radius times handleRange,
// clamped to length 1; below deadZone it is zero. Controllers either let the widget take the
// pointer events of its own area, or forward theirs to it (JoyStickController does).
#include "platform/ui.h"

enum class JoystickType { Fixed = 0, Floating = 1, Dynamic = 2 };
enum class AxisOptions { Both = 0, Horizontal = 1, Vertical = 2 };

class Joystick : public UiBehaviour,
                 public IPointerDownHandler,
                 public IDragHandler,
                 public IPointerUpHandler {
 public:
  // Authored.
  RectTransform* background = nullptr;  // the ring
  RectTransform* handle = nullptr;      // the thumb, a child of the ring
  JoystickType joystickType = JoystickType::Floating;
  AxisOptions axisOptions = AxisOptions::Both;
  float handleRange = 1;   // how far the handle may go, in ring radii
  float deadZone = 0;      // input lengths below this count as zero
  bool snapX = false;      // SnapFloat the horizontal value to -1, 0 or 1
  bool snapY = false;
  float moveThreshold = 1; // dynamic: ring radii before the ring follows the thumb

  // The current input, each component in -1..1.
  Vector2 Direction() const { return input_; }
  float Horizontal() const;
  float Vertical() const;
  bool IsPressed() const { return pressed_; }
  // Snaps one input component to -1, 0 or 1 by the direction of the whole input (8 ways).
  float SnapFloat(float value, AxisOptions axis) const;

  // Raised after the widget took the event.
  UiEvent<const PointerEventData&> onPointerDown;
  UiEvent<const PointerEventData&> onDrag;
  UiEvent<const PointerEventData&> onPointerUp;

  void Start() override;
  void OnPointerDown(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;

 private:
  void Show(bool visible);
  Vector2 input_{0};
  bool pressed_ = false;
};
