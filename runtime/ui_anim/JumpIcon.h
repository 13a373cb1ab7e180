#pragma once
// A pooled icon (a coin flying off a reward): on spawn it hops to a random point near where it
// appeared, fades out and goes back to the pool, on unscaled time.
#include "runtime/common/RecylableObject.h"

class Graphic;

class JumpIcon : public RecylableObject {
 public:
  float range = 50;      // the landing point is within +-range of the start, on both axes
  float forceJump = 25;  // height of the hop above the straight line
  float timeJump = 0.3f;
  float timeFade = 0.5f;
  Graphic* image = nullptr;  // the graphic on this object when not set

  void OnSpawn() override;
  void OnDestroy() override;
};
