#pragma once
// Development drawing: a sphere marking its object in the developer overlay; nothing in play.
#include <vector>

#include "platform/math.h"
#include "platform/scene.h"

class GizmosDrawVesmar : public Component {
 public:
  float size = 1;
  Color gizmosColor{1, 1, 0, 1};

  // Marks to draw in the developer overlay: every enabled instance's centre, radius and colour.
  void OnEnable() override;
  void OnDisable() override;

  struct Mark {
    Vector3 centre;
    float radius;
    Color color;
  };
  static std::vector<Mark> Marks();
};
