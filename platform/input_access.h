#pragma once
// The input of the current frame, filled by the window (or a headless script) before the world
// steps, read by the touch router and the user interface.
struct InputState;
InputState& FrameInput();
