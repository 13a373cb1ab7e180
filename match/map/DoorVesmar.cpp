/*
 * Swings a door open once, away from the character who triggers it. A trigger entry hands the
 * character's world position to Open, which converts it to the door's local space, lets SwingAngle
 * pick the direction and tweens the rotation.
 */
#include "match/map/DoorVesmar.h"

#include "characters/base/CharacterVesmar.h"
#include "platform/component_registry.h"
#include "platform/physics_components.h"
#include "platform/tween.h"

HIDEOUT_COMPONENT(DoorVesmar) {
  type.Field("openCollider", &DoorVesmar::openCollider);
  type.Field("doorCurCheckType", &DoorVesmar::doorCurCheckType);
  type.Field("isReverse", &DoorVesmar::isReverse);
}

void DoorVesmar::Start() {
  transform->SetLocalEulerAngles(Vector3(0));
  if (openCollider) openCollider->SetEnabled(true);
}

float DoorVesmar::SwingAngle(const Vector3& localPosition) const {
  const float side = doorCurCheckType == CheckTypeVesmar::X ? localPosition.x : localPosition.z;
  // With axis X and isReverse false, a character at local x = -1 gives +90, and one at x = 0 or 1
  // gives -90; isReverse swaps the two.
  const bool positive = side < 0;
  return (positive != isReverse) ? SWING_ANGLE : -SWING_ANGLE;
}

void DoorVesmar::Open(const Vector3& worldPosition) {
  if (isOpen) return;
  isOpen = true;
  const Vector3 local = transform->InverseTransformPoint(worldPosition);
  if (openCollider) openCollider->SetEnabled(false);
  const float yaw = SwingAngle(local);
  Transform* t = transform;
  Tweens::To([t] { return t->LocalRotation(); }, [t](Quaternion q) { t->SetLocalRotation(q); },
             glm::quat(glm::radians(Vector3(0, yaw, 0))), SWING_TIME)
      .SetEase(Ease::Linear)
      .SetTarget(t);
}

void DoorVesmar::OnTriggerEnter(Collider* other) {
  if (isOpen || !other) return;
  // The parents are searched too, since the collider may sit on a child of the character.
  CharacterVesmar* character = other->gameObject->GetComponentInParent<CharacterVesmar>();
  if (!character || !character->CanOpenDoor) return;
  Open(character->transform->Position());
}
