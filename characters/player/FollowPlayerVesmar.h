#pragma once
// Keeps an offset to a target, after every per-frame update.
#include "platform/math.h"
#include "platform/scene.h"

class FollowPlayerVesmar : public Component {
 public:
  Transform* target = nullptr;  // authored
  Vector3 offset{0};            // authored

  void LateUpdate() override;
};
