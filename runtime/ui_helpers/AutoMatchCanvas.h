#pragma once
// Makes the canvas scaler follow the height on screens wider than the design, the width otherwise.
#include "platform/ui.h"

class AutoMatchCanvas : public Component {
 public:
  float defaultWidth = 720;
  float defaultHeight = 1280;

  void Awake() override;
  // A resized window is matched again (desktop windows change shape while the game runs).
  void Update() override;
  // The match value for a window of this size: 1 (height) when wider than the design, else 0.
  float MatchFor(Vector2 screen) const;

 private:
  void Apply();
  Vector2 matchedScreen{0, 0};
};
