#pragma once
// A per-frame script of thumb input for headless play and tests: each step holds the stick at a
// direction, drags the look area, and holds the fire, jump and reload buttons for some frames.
// Apply() writes one frame of it into an InputState as a thumb and a keyboard would: a finger in
// the joystick region, a finger dragging in the look area, Space, R and the captured left button.
#include <cstddef>
#include <vector>

#include "platform/math.h"

struct InputState;

struct PlayerInputStep {
  Vector2 stick{0};  // joystick deflection (any length; the stick gives direction only)
  Vector2 look{0};   // look-area drag this frame, window pixels
  bool fire = false;
  bool jump = false;
  bool reload = false;
  int frames = 1;    // how many frames the step lasts
};

class PlayerInputScriptVesmar {
 public:
  // Where the fingers land (window pixels): the stick centre in the joystick region, the look
  // finger's start in the look area; the look finger is lifted and put back here when it nears
  // the edge of `lookArea`.
  Vector2 stickCentre{200, 200};
  float stickReach = 80;  // pixels from the centre for a full deflection
  Vector2 lookStart{960, 360};
  Rect lookArea{660, 60, 600, 600};
  int stickFinger = 0;
  int lookFinger = 1;

  PlayerInputScriptVesmar& Add(const PlayerInputStep& step);
  PlayerInputScriptVesmar& Hold(Vector2 stick, int frames);
  PlayerInputScriptVesmar& Look(Vector2 perFrame, int frames);
  PlayerInputScriptVesmar& Idle(int frames);

  // Writes the next frame into `input` (after its BeginFrame); false once the script is over
  // (every finger and key is then released).
  bool Apply(InputState& input);
  bool Done() const { return stepIndex >= steps.size(); }
  void Restart();

 private:
  void Release(InputState& input);
  std::vector<PlayerInputStep> steps;
  size_t stepIndex = 0;
  int frameInStep = 0;
  bool stickDown = false;
  bool lookDown = false;
  Vector2 lookPos{0};
  bool released = false;
};
