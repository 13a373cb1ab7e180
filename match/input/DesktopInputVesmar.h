#pragma once
// Mouse and keyboard feeding the same events as the touch regions: WASD or the arrows as the
// joystick, mouse motion as the look drag while the pointer is captured, the left button as the
// fire button, Space as the jump button (held for the jetpack), R as reload.
//
// The pointer is captured (wantPointerCapture) from the first movement key pressed while this
// component is enabled, and released by Escape, Tab or disabling it; a mouse-only player never
// presses one, so the mouse stays a finger for the touch regions.
#include <cstdint>

#include "match/input/ActionEvent.h"
#include "platform/math.h"
#include "platform/scene.h"

struct InputState;

class DesktopInputVesmar : public Component {
 public:
  float mouseLookScale = 1;  // look delta per pixel of mouse motion (authored)

  // Whether the pointer should be captured; applied to the window as it changes.
  static inline bool wantPointerCapture = false;
  // The jump button: true on press, false on release.
  static inline ActionEvent<bool> OnJumpButton;
  // The reload key (the in-match screen starts the reload when it offers one).
  static inline ActionEvent<> OnReloadButton;

  void OnDisable() override;
  void Update() override;

  // Turns one frame of `input` into events.
  void HandleInput(const InputState& input);
  // The unit direction of the held movement keys, or zero.
  static Vector2 KeyDirection(const InputState& input);

 private:
  void ReleaseHeld();
  Vector2 lastMove{0};
  bool lookMoving = false;
  bool fireHeld = false;
  bool jumpHeld = false;
};
