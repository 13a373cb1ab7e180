#pragma once
// An arrow at the screen's edge turning toward an opponent out of view.
#include <cstdint>
#include "platform/scene.h"

class TargetArrowControllerVesmar : public Component {
 public:
  // Authored.
  Transform* targetArrow = nullptr;
  float arrowRotateSpeed = 360;

  bool IsActive = false;
  int32_t targetId = 0;
  float targetAngle = 0;

  void UpdateTargetAngle(float angle);
  void Update() override;
  // The arrow graphic's turn about z, in -180..180.
  float CurrentAngle() const;

 private:
  void SetAngle(float z);
};
