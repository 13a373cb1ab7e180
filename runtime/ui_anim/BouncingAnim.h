#pragma once
// A jelly bounce: width and height swing in opposite directions with shrinking power, then rest;
// plays once per object (first enable), endlessly on unscaled time when Loop is set.
#include "platform/scene.h"

class BouncingAnim : public Component {
 public:
  bool autoPlay = true;
  bool Loop = true;
  bool played = false;  // the first enable has happened
  float originalScale = 1;
  float delayTimePerLoop = 2;
  float softScale = 1.5f;       // each bounce's power and duration divide by this
  int numberOfBounc = 4;
  float startBouncPower = 0.5f;
  float firstBouncTime = 0.2f;

  void Play();
  void OnEnable() override;
  void OnDestroy() override;
};
