#pragma once
// The win screen's multiplier bar: an arrow sweeping between two marks, without end; the zone
// under the arrow gives the multiplier.
#include "platform/scene.h"
#include "platform/tween.h"

class MultipleCoinAnimationVesmar : public Component {
 public:
  Transform* arrow = nullptr;
  Transform* startPos = nullptr;
  Transform* endPos = nullptr;
  float timeMove = 1;  // seconds per one-way sweep (real time)
  TweenSequence moveSequence;

  void StartAnimation();
  void StopAnimation();
  // The multiplier under the arrow now.
  float GetMultiply() const;
  // The multiplier for an arrow at local x (the bar's units).
  static float MultiplyAt(double x);

  void OnDestroy() override { StopAnimation(); }
};
