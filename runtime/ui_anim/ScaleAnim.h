#pragma once
// A pulse: shrink to `scale` and grow back, endlessly on unscaled time. Plays once per object.
#include "platform/scene.h"

class ScaleAnim : public Component {
 public:
  bool autoPlay = true;
  float originalScale = 1;
  float scale = 0.9f;
  float time = 0.7f;   // to `scale`
  float time2 = 0.4f;  // back to originalScale
  bool isPlay = false;  // the first enable has happened

  void Play();
  void OnEnable() override;
  void OnDestroy() override;
};
