#pragma once
// A periodic wobble about the screen axis: after `delay`, swing out, shake `shakeTime` times and
// settle; endlessly, on unscaled time. Plays once per object (first enable).
#include "platform/math.h"
#include "platform/scene.h"

class ShakeAnim : public Component {
 public:
  bool autoPlay = true;
  Vector3 originalRotate{0, 0, 15};
  Vector3 endRotate{0, 0, -15};
  float time = 0.7f;
  float delay = 3;
  int shakeTime = 3;
  bool isPlay = false;  // the first enable has happened

  void Play();
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  Vector3 euler{0, 0, 0};  // current angles, kept here so negative angles tween the short way
};
