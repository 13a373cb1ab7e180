/*
 * Translates keyboard and mouse state into the joystick, look, fire, jump and reload events that
 * the match listens to. Update passes the frame's input to HandleInput, which settles pointer
 * capture first and then compares the input with lastMove, lookMoving, fireHeld and jumpHeld.
 * Those fields record what listeners were last told, so OnDisable can end whatever is still in
 * effect.
 */
#include "match/input/DesktopInputVesmar.h"

#include <glm/geometric.hpp>

#include "match/input/DragControllerVesmar.h"
#include "match/input/NewJoystickControllerVesmar.h"
#include "platform/app.h"
#include "platform/component_registry.h"
#include "platform/input.h"
#include "platform/input_access.h"

Vector2 DesktopInputVesmar::KeyDirection(const InputState& input) {
  Vector2 d(0);
  if (input.KeyHeld(Key::W) || input.KeyHeld(Key::Up)) d.y += 1;
  if (input.KeyHeld(Key::S) || input.KeyHeld(Key::Down)) d.y -= 1;
  if (input.KeyHeld(Key::D) || input.KeyHeld(Key::Right)) d.x += 1;
  if (input.KeyHeld(Key::A) || input.KeyHeld(Key::Left)) d.x -= 1;
  float length = glm::length(d);
  // W with D gives (1, 1), scaled to about (0.71, 0.71), so diagonals are no longer than straight
  // moves. Opposite keys cancel to zero length, which must not be divided by.
  return length > 0 ? d / length : Vector2(0);
}

void DesktopInputVesmar::Update() { HandleInput(FrameInput()); }

void DesktopInputVesmar::HandleInput(const InputState& input) {
  static constexpr Key kMoveKeys[] = {Key::W, Key::A, Key::S, Key::D, Key::Up, Key::Down, Key::Left, Key::Right};
  for (Key k : kMoveKeys)
    if (input.KeyPressed(k)) wantPointerCapture = true;
  // Tested after the movement keys, so Escape or Tab wins when both are pressed in one frame.
  if (input.KeyPressed(Key::Escape) || input.KeyPressed(Key::Tab)) wantPointerCapture = false;
  if (wantPointerCapture != Application::PointerCaptured()) Application::SetPointerCaptured(wantPointerCapture);

  // Keys as the stick: sent every frame while held, like a still thumb, and zero once on release.
  Vector2 move = KeyDirection(input);
  // The lastMove test lets one zero through after release; later idle frames send nothing.
  if (move != Vector2(0) || lastMove != Vector2(0)) NewJoystickControllerVesmar::OnChangeInput(move);
  lastMove = move;

  bool captured = input.pointerCaptured;
  if (captured && input.mouseDelta != Vector2(0)) {
    DragControllerVesmar::OnChangeInput(input.mouseDelta * mouseLookScale);
    lookMoving = true;
  } else if (lookMoving) {
    // The first frame without motion or capture sends a single zero to end the look.
    DragControllerVesmar::OnChangeInput(Vector2(0));
    lookMoving = false;
  }

  // Without capture the left button is a finger for the touch regions, not the fire button.
  bool fire = captured && input.MouseHeld(MouseButton::Left);
  // Only changes are sent. Losing capture with the button down also makes fire false, so listeners
  // still get the release.
  if (fire != fireHeld) {
    fireHeld = fire;
    DragControllerVesmar::OnButtonPress(fire);
  }

  bool jump = input.KeyHeld(Key::Space);
  if (jump != jumpHeld) {
    jumpHeld = jump;
    OnJumpButton(jump);
  }
  if (input.KeyPressed(Key::R)) OnReloadButton();
}

void DesktopInputVesmar::ReleaseHeld() {
  // Each release goes out only if its press did, because the touch regions raise these same
  // events.
  if (lastMove != Vector2(0)) NewJoystickControllerVesmar::OnChangeInput(Vector2(0));
  if (lookMoving) DragControllerVesmar::OnChangeInput(Vector2(0));
  if (fireHeld) DragControllerVesmar::OnButtonPress(false);
  if (jumpHeld) OnJumpButton(false);
  lastMove = Vector2(0);
  lookMoving = fireHeld = jumpHeld = false;
}

void DesktopInputVesmar::OnDisable() {
  ReleaseHeld();
  wantPointerCapture = false;
  if (Application::PointerCaptured()) Application::SetPointerCaptured(false);
}

HIDEOUT_COMPONENT(DesktopInputVesmar) { type.Field("mouseLookScale", &DesktopInputVesmar::mouseLookScale); }
