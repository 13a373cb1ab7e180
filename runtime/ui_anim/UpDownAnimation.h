#pragma once
// Bobs the object up and down about its starting height, endlessly on unscaled time; distance and
// period may be drawn at random so that neighbours do not move in step.
#include "platform/scene.h"

class UpDownAnimation : public Component {
 public:
  float distance = 0.1f;
  float timeDo = 1;
  bool randomDistance = false;
  float distantRandom1 = 0.05f;
  float distantRandom2 = 0.15f;
  bool randomTime = false;
  float timeRandom1 = 0.3f;
  float timerandom2 = 0.7f;

  void Start() override;
  void OnDestroy() override;
};
