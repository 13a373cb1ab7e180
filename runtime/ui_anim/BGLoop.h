#pragma once
// A scrolling background: the widget's anchored position runs from its start down by its own
// height over timeMove, and again, endlessly on unscaled time (the picture tiles vertically).
#include "platform/scene.h"

class BGLoop : public Component {
 public:
  float timeMove = 10;

  void Start() override;
  void OnDestroy() override;
};
