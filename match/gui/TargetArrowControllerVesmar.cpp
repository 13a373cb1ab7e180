/*
 * Points an arrow at a direction given in signed degrees. UpdateTargetAngle stores the goal and
 * shows, hides or jumps the arrow; Update then turns it toward that goal at a fixed speed. The
 * present angle is read back from the transform, so no second copy has to be kept in step.
 */
#include "match/gui/TargetArrowControllerVesmar.h"

#include <cmath>

#include "platform/component_registry.h"
#include "platform/time.h"

namespace {
Quaternion RollZ(float degrees) { return glm::angleAxis(glm::radians(degrees), Vector3(0, 0, 1)); }
}  // namespace

float TargetArrowControllerVesmar::CurrentAngle() const {
  if (!targetArrow) return 0;
  const Quaternion q = targetArrow->LocalRotation();
  // The arrow only ever turns about z: read the angle from the turned x axis.
  const Vector3 x = q * Vector3(1, 0, 0);
  return glm::degrees(std::atan2(x.y, x.x));
}
void TargetArrowControllerVesmar::SetAngle(float z) {
  if (targetArrow) targetArrow->SetLocalRotation(RollZ(z));
}
void TargetArrowControllerVesmar::UpdateTargetAngle(float angle) {
  if (!targetArrow) return;
  const float a = std::fabs(angle);
  // Shown from 45 to 135 degrees on either side, so -60 shows while 20 and 170 hide. A hidden
  // arrow keeps its former targetAngle.
  if (a < 45 || a > 135) {
    targetArrow->gameObject->SetActive(false);
    return;
  }
  targetAngle = angle;
  if (!targetArrow->gameObject->ActiveSelf()) {
    targetArrow->gameObject->SetActive(true);
    // Jumps on reappearing instead of turning from a stale rotation.
    SetAngle(angle);
  } else if (angle < 0 && CurrentAngle() > 0) {
    SetAngle(angle);  // across the back: jump rather than sweep over the top of the screen
  }
}
void TargetArrowControllerVesmar::Update() {
  if (!IsActive || !targetArrow) return;
  const float z = CurrentAngle();
  const float gap = targetAngle - z;
  if (std::fabs(gap) <= 0.5f) return;
  const float step = arrowRotateSpeed * Time::DeltaTime();
  // The last step is cut short to land on the goal, so the arrow doesn't swing around it.
  if (std::fabs(gap) < step) SetAngle(targetAngle);
  else SetAngle(z + (gap < 0 ? -step : step));
}

HIDEOUT_COMPONENT(TargetArrowControllerVesmar) {
  type.Field("targetArrow", &TargetArrowControllerVesmar::targetArrow)
      .Field("arrowRotateSpeed", &TargetArrowControllerVesmar::arrowRotateSpeed);
}
