#pragma once
// Widens the camera's view on screens taller than the design.
#include "platform/math.h"
#include "platform/scene.h"

class CameraLens;

class AutoSizeCamera : public Component {
 public:
  CameraLens* mainCamera = nullptr;  // the lens on this object when not set
  Vector2 defaultScreen{1920, 1080};
  float orthographicSize = 5;        // kept beside the lens, which has no orthographic mode

  void Start() override;
  // (screen height / screen width) / (design height / design width).
  float FactorFor(Vector2 screen) const;
};
