/*
 * Launches a pooled arrow as a physics body and settles what it meets. Shoot frees the body, gives
 * it one impulse and starts a sweep made each physics step; the sweep and the trigger contacts
 * both end in Touch, which strikes and recycles, sticks, or lets the arrow pass. Once stuck, the
 * arrow ignores further contacts until it is spawned or shot again.
 */
#include "characters/weapons/ArrowVesmar.h"

#include <glm/geometric.hpp>

#include "characters/base/CharacterVesmar.h"
#include "match/vocabulary/Vocabulary.h"
#include "platform/component_registry.h"
#include "platform/physics_components.h"

HIDEOUT_COMPONENT(ArrowVesmar) {
  RecylableObject::RegisterFields(type);
  type.Field("catchAngle", &ArrowVesmar::catchAngle);
  type.Field("numOfRay", &ArrowVesmar::numOfRay);
  type.Field("rb", &ArrowVesmar::rb);
  type.Field("bx", &ArrowVesmar::bx);
}

// Undoes what sticking did: the body obeys forces again and the box is a trigger, so it reports
// contacts instead of colliding.
void ArrowVesmar::Free() {
  stuck = false;
  if (rb) rb->SetKinematic(false);
  if (bx) bx->SetTrigger(true);
}

void ArrowVesmar::Awake() {
  // Shoot can come before the first frame (straight from the pool).
  if (!rb) rb = GetComponent<Rigidbody>();
  if (!bx) bx = GetComponent<BoxCollider>();
}

void ArrowVesmar::Start() {
  // A first shot may already have stuck before Start runs; freeing it then would loosen the arrow
  // from its wall.
  if (!stuck) Free();
}

void ArrowVesmar::OnSpawn() {
  RecylableObject::OnSpawn();
  // An arrow stuck in a wall last time flies free again.
  Free();
  flying = false;
}

void ArrowVesmar::Shoot(CharacterVesmar* shooter, Transform* startPosition, const Vector3& force,
                        int32_t arrowDamage) {
  owner = shooter;
  damage = arrowDamage;
  if (startPosition) transform->SetRotation(startPosition->Rotation());
  Free();
  if (rb) {
    rb->MovePosition(transform->Position());
    // A reused body may still carry speed from its last flight; with it cleared, the impulse alone
    // sets the new one.
    rb->SetVelocity(Vector3(0));
    rb->AddForce(force, ForceMode::Impulse);
  }
  lastPosition = transform->Position();
  flying = true;
}

bool ArrowVesmar::Touch(Collider* other) {
  if (!other || stuck || !IsAvailable()) return false;
  if (owner && other->gameObject->GetComponentInParent<CharacterVesmar>() == owner) return false;
  if (other->gameObject->CompareTag(TagNamesVesmar::Attackable)) {
    if (auto* target = other->gameObject->GetComponentInParent<IAttackableObjectVesmar>()) {
      target->BeAttacked(owner, damage, AttackTypeVesmar::Kill);
      Recyle();
      return true;
    }
    return false;
  }
  if (other->gameObject->CompareTag(TagNamesVesmar::Wall)) {
    stuck = true;
    flying = false;
    if (rb) {
      rb->SetVelocity(Vector3(0));
      rb->SetKinematic(true);
    }
    if (bx) bx->SetTrigger(false);
    return true;
  }
  return false;
}

void ArrowVesmar::FixedUpdate() {
  // The body moved during the last step; a fast arrow may have crossed a thin wall in it.
  if (!flying || stuck) return;
  Vector3 now = transform->Position();
  // The sweep covers the whole last step: moving from z 0 to z 0.6 casts a ray 0.6 long, which
  // finds a thin wall at 0.3 though both ends are clear of it.
  Vector3 path = now - lastPosition;
  float len = glm::length(path);
  if (len > 1e-5f) {
    for (const RaycastInfo& hit : Physics::RaycastAll(lastPosition, path / len, len, ALL_LAYERS, false)) {
      // The arrow's own box lies on the path and must not count as a contact.
      if (hit.collider == bx) continue;
      if (Touch(hit.collider)) {
        if (stuck) {
          // The body has already gone past the wall, so transform and body are both brought back
          // to the point of contact.
          transform->SetPosition(hit.point);
          if (rb) rb->MovePosition(hit.point);
        }
        return;
      }
    }
  }
  lastPosition = now;
}

void ArrowVesmar::OnTriggerEnter(Collider* other) { Touch(other); }
