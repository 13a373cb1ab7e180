#pragma once
// A door that swings open, away from the character who walks into it, and never closes again.
#include "match/vocabulary/Vocabulary.h"
#include "platform/scene.h"

class DoorVesmar : public Component {
 public:
  using CheckTypeVesmar = ::CheckTypeVesmar;
  static constexpr float SWING_ANGLE = 90;
  static constexpr float SWING_TIME = 0.5f;

  Collider* openCollider = nullptr;  // authored; blocks the doorway while closed
  CheckTypeVesmar doorCurCheckType = CheckTypeVesmar::X;  // local axis that tells the side
  bool isReverse = false;  // exchanges the two swing directions
  bool isOpen = false;

  void Start() override;
  void OnTriggerEnter(Collider* other) override;

  // Opens the door away from a character standing at `worldPosition`; nothing when already open.
  void Open(const Vector3& worldPosition);
  // The yaw in degrees (+90 or -90) the door turns to for a character at `localPosition`.
  float SwingAngle(const Vector3& localPosition) const;
};
