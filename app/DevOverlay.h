#pragma once
// The developer overlay (--dev): F3 steps through off, frame rate, and frame rate with a wireframe
// of the colliders, the walkable area of the navigation mesh, the bots' paths and the player's
// debug marks.
struct UiDrawList;

enum class DevOverlayMode { Off = 0, Stats = 1, Wireframe = 2 };

// Reads the toggle key and counts the frame (call once per frame after the world's step).
void DevOverlayStep();
// Adds the corner panel to the frame's UI list when shown.
void DevOverlayBuild(UiDrawList& list);
DevOverlayMode DevOverlayCurrentMode();
void SetDevOverlayMode(DevOverlayMode mode);
