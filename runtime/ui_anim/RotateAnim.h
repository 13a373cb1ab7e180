#pragma once
// An endless steady spin: `targetRotate` more every `time` seconds, on unscaled time.
#include "platform/math.h"
#include "platform/scene.h"

class RotateAnim : public Component {
 public:
  Vector3 targetRotate{0, 0, 360};
  float time = 5;

  void Start() override;
  void OnDestroy() override;

 private:
  Vector3 euler{0, 0, 0};
};
