/*
 * Hands a model over between its animator and its physics bodies. Awake gathers the colliders and
 * rigid bodies below the root, and TurnOnOff flips them and the animator in opposite directions,
 * so the two do not drive the same parts.
 */
#include "characters/model/RagDollVesmar.h"

#include "platform/animation.h"
#include "platform/component_registry.h"
#include "platform/physics_components.h"

HIDEOUT_COMPONENT(RagDollVesmar) {
  type.Field("active", &RagDollVesmar::active);
  type.Field("mainRigids", &RagDollVesmar::mainRigids);
  type.Field("mainAnimator", &RagDollVesmar::mainAnimator);
}

void RagDollVesmar::Awake() {
  allColliders.clear();
  rigids.clear();
  // The parts below the model; the model root's own collider (if any) is not a body part.
  for (Transform* child : transform->Children()) {
    child->gameObject->GetComponentsInChildren(allColliders, true);
    child->gameObject->GetComponentsInChildren(rigids, true);
  }
  // Without authored main bodies, the first one found takes the pushes.
  if (mainRigids.empty() && !rigids.empty()) mainRigids.push_back(rigids.front());
  TurnOnOff(active);
}

void RagDollVesmar::OnEnable() { TurnOnOff(false); }

void RagDollVesmar::TurnOnOff(bool isOn) {
  active = isOn;
  for (Collider* c : allColliders)
    if (c) c->SetEnabled(isOn);
  for (Rigidbody* rb : rigids) {
    if (!rb) continue;
    rb->SetUseGravity(isOn);
    rb->SetKinematic(!isOn);
    rb->SetDetectCollisions(isOn);
  }
  if (mainAnimator) mainAnimator->SetEnabled(!isOn);
}

// Call after TurnOnOff(true): while off the bodies are kinematic, and kinematic bodies do not
// respond to forces.
void RagDollVesmar::AddForce(const Vector3& force, ForceMode forceMode) {
  for (Rigidbody* rb : mainRigids)
    if (rb) rb->AddForce(force, forceMode);
}

// Changes the colliders alone; active, the bodies and the animator stay as they were until the
// next TurnOnOff.
void RagDollVesmar::SetColliderActive(bool isActive) {
  for (Collider* c : allColliders)
    if (c) c->SetEnabled(isActive);
}
