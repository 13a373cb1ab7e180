#pragma once
// Drag input turned into yaw (unbounded) and clamped pitch of two nested rotation nodes.
#include "match/vocabulary/Vocabulary.h"
#include "platform/math.h"
#include "platform/scene.h"

class PlayerRotatorVesmar : public Component {
 public:
  Transform* horizontalRotator = nullptr;  // yaw node (authored)
  Transform* verticalRotator = nullptr;    // pitch node, child of the yaw node (authored)
  float rotationSpeed = ConstantsVesmar::HIDER_ROTATE_SPEED;
  float changeSpeed = 0;                   // authored; unused
  float thresold = 0;                      // authored; unused
  Vector2 targetAngle{0};                  // the look input in force
  float targetVerticalRotate = 0;          // pitch, degrees
  float targetHorizontalRotate = 0;        // yaw, degrees
  float minXAngle = -40;
  float maxXAngle = 40;
  float sensitivity = 1;

  void Start() override;
  void Update() override;

  // Zero input and pitch; yaw from `rotate`; the team's turning speed.
  void ResetAngle(TeamNextBot curPlayerTeam, Vector3 rotate);
  void OnChangeRotationInput(Vector2 deltaPosition);
  // Sensitivity from the store: 1 + stored value x SENSITIVITY_MAX_CHANGE.
  void UpdateRotateSensitivity();
  // The yaw node's forward.
  Vector3 GetHorizontalVector() const;
};
