/*
 * Turns the look input in force into yaw and pitch and writes them to two nested nodes. ResetAngle
 * sets the starting yaw and the team's turning speed, the input setter only stores a value, and
 * Update integrates that value by frame time, so the view turns equally fast at every frame rate.
 */
#include "characters/player/PlayerRotatorVesmar.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "characters/player/PlayerProgressVesmar.h"
#include "platform/component_registry.h"
#include "platform/time.h"

void PlayerRotatorVesmar::Start() { UpdateRotateSensitivity(); }

void PlayerRotatorVesmar::UpdateRotateSensitivity() {
  // The added 1 makes a stored 0, or no store at all, mean normal speed rather than a view that
  // cannot turn.
  sensitivity = PlayerProgressVesmar::Sensitivity() * ConstantsVesmar::SENSITIVITY_MAX_CHANGE + 1;
}

void PlayerRotatorVesmar::ResetAngle(TeamNextBot curPlayerTeam, Vector3 rotate) {
  targetAngle = Vector2(0);
  targetVerticalRotate = 0;
  targetHorizontalRotate = rotate.y;
  if (horizontalRotator) horizontalRotator->SetEulerAngles(rotate);
  if (verticalRotator) verticalRotator->SetLocalEulerAngles(Vector3(0));
  rotationSpeed = curPlayerTeam == TeamNextBot::Hider ? ConstantsVesmar::HIDER_ROTATE_SPEED
                                                      : ConstantsVesmar::SEEKER_ROTATE_SPEED;
}

void PlayerRotatorVesmar::OnChangeRotationInput(Vector2 deltaPosition) { targetAngle = deltaPosition; }

void PlayerRotatorVesmar::Update() {
  // The input stays in force until the next input event replaces it.
  if (glm::length(targetAngle) <= 0.001f) return;
  float step = rotationSpeed * sensitivity * Time::DeltaTime();
  // Upward input is subtracted, so positive y lowers the pitch angle. The clamped result is
  // stored, not just shown: input pushed past a limit does not pile up and have to be undone.
  targetVerticalRotate = std::clamp(targetVerticalRotate - targetAngle.y * step, minXAngle, maxXAngle);
  if (verticalRotator) verticalRotator->SetLocalEulerAngles(Vector3(targetVerticalRotate, 0, 0));
  targetHorizontalRotate += targetAngle.x * step;
  if (horizontalRotator) horizontalRotator->SetLocalEulerAngles(Vector3(0, targetHorizontalRotate, 0));
}

Vector3 PlayerRotatorVesmar::GetHorizontalVector() const {
  return horizontalRotator ? horizontalRotator->Forward() : transform->Forward();
}

HIDEOUT_COMPONENT(PlayerRotatorVesmar) {
  type.Field("horizontalRotator", &PlayerRotatorVesmar::horizontalRotator);
  type.Field("verticalRotator", &PlayerRotatorVesmar::verticalRotator);
  type.Field("changeSpeed", &PlayerRotatorVesmar::changeSpeed);
  type.Field("thresold", &PlayerRotatorVesmar::thresold);
  type.Field("minXAngle", &PlayerRotatorVesmar::minXAngle);
  type.Field("maxXAngle", &PlayerRotatorVesmar::maxXAngle);
}
