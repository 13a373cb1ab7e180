#pragma once
// Development drawing: a red line of `range` along the parent's forward (the aim of the attack);
// nothing in play.
#include <vector>

#include "platform/math.h"
#include "platform/scene.h"

class PlayerAttackRaycasterVesmar : public Component {
 public:
  float range = 10;

  void OnEnable() override;
  void OnDisable() override;

  struct Line {
    Vector3 from;
    Vector3 to;
    Color color;
  };
  // Lines to draw in the developer overlay, one per enabled instance.
  static std::vector<Line> Lines();
};
