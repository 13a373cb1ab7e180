#include "match/input/PlayerInputScriptVesmar.h"

#include <glm/geometric.hpp>

#include "platform/input.h"

PlayerInputScriptVesmar& PlayerInputScriptVesmar::Add(const PlayerInputStep& step) {
  if (step.frames > 0) steps.push_back(step);
  return *this;
}

PlayerInputScriptVesmar& PlayerInputScriptVesmar::Hold(Vector2 stick, int frames) {
  PlayerInputStep s;
  s.stick = stick;
  s.frames = frames;
  return Add(s);
}

PlayerInputScriptVesmar& PlayerInputScriptVesmar::Look(Vector2 perFrame, int frames) {
  PlayerInputStep s;
  s.look = perFrame;
  s.frames = frames;
  return Add(s);
}

PlayerInputScriptVesmar& PlayerInputScriptVesmar::Idle(int frames) { return Add(PlayerInputStep{.frames = frames}); }

void PlayerInputScriptVesmar::Restart() {
  stepIndex = 0;
  frameInStep = 0;
  released = false;
}

void PlayerInputScriptVesmar::Release(InputState& input) {
  if (stickDown) input.TouchUp(stickFinger, input.FindTouch(stickFinger) ? input.FindTouch(stickFinger)->position : stickCentre);
  if (lookDown) input.TouchUp(lookFinger, lookPos);
  stickDown = lookDown = false;
  input.SetKey(Key::Space, false);
  input.SetKey(Key::R, false);
  input.SetMouseButton(MouseButton::Left, false);
}

bool PlayerInputScriptVesmar::Apply(InputState& input) {
  if (Done()) {
    if (!released) {
      Release(input);
      released = true;
    }
    return false;
  }
  const PlayerInputStep& s = steps[stepIndex];

  // The stick: a finger down at the centre, then held at the deflection.
  bool wantStick = glm::length(s.stick) > 0;
  if (wantStick) {
    if (!stickDown) {
      input.TouchDown(stickFinger, stickCentre);
      stickDown = true;
    } else {
      input.TouchMove(stickFinger, stickCentre + s.stick * stickReach);
    }
  } else if (stickDown) {
    input.TouchUp(stickFinger, stickCentre);
    stickDown = false;
  }

  // The look finger: moves by the drag each frame; it is put back near its start when it would
  // leave the look area, as a thumb runs out of glass and lands again.
  bool wantLook = s.look != Vector2(0);
  if (wantLook) {
    Vector2 next = lookPos + s.look;
    if (lookDown && !lookArea.Contains(next)) {
      input.TouchUp(lookFinger, lookPos);
      lookDown = false;
    } else if (!lookDown) {
      // Lifted last frame (or never down): land again this frame; a drag starts on the next.
      if (!input.FindTouch(lookFinger)) {
        lookPos = lookStart;
        input.TouchDown(lookFinger, lookPos);
        lookDown = true;
      }
    } else {
      lookPos = next;
      input.TouchMove(lookFinger, lookPos);
    }
  } else if (lookDown) {
    input.TouchUp(lookFinger, lookPos);
    lookDown = false;
  }

  input.SetKey(Key::Space, s.jump);
  input.SetKey(Key::R, s.reload);
  // The fire button as the captured left button (the mouse is no finger then).
  input.pointerCaptured = true;
  input.SetMouseButton(MouseButton::Left, s.fire);

  if (++frameInStep >= s.frames) {
    ++stepIndex;
    frameInStep = 0;
  }
  return true;
}
