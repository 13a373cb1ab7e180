#include "characters/weapons/BulletVesmar.h"

#include "characters/base/CharacterVesmar.h"
#include "characters/weapons/CharacterAttackerVesmar.h"
#include "match/vocabulary/Vocabulary.h"
#include "platform/component_registry.h"
#include "platform/physics_components.h"
#include "platform/render_components.h"
#include "platform/time.h"

HIDEOUT_COMPONENT(BulletVesmar) {
  RecylableObject::RegisterFields(type);
  type.Field("trailRenderer", &BulletVesmar::trailRenderer);
  type.Field("speed", &BulletVesmar::speed);
  type.Field("damage", &BulletVesmar::damage);
}

void BulletVesmar::Shoot(CharacterVesmar* shooter, Transform* startPosition, const Vector3& direction, float newSpeed,
                         int32_t newDamage) {
  owner = shooter;
  moveVector = direction;
  speed = newSpeed;
  damage = newDamage;
  if (startPosition) transform->SetRotation(startPosition->Rotation());
  if (trailRenderer) {
    trailRenderer->Clear();
    trailRenderer->emitting = true;
    trailRenderer->SetEnabled(true);
  }
}

bool BulletVesmar::Touch(Collider* other) {
  if (!other || !IsAvailable()) return false;
  // The muzzle may sit inside the shooter's own capsule; a shot never hurts its shooter.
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
    Recyle();
    return true;
  }
  return false;
}

void BulletVesmar::Update() {
  float step = speed * Time::DeltaTime();
  if (step <= 0) return;
  Vector3 from = transform->Position();
  // A fast bullet crosses a thin wall between two physics steps: look along this frame's path
  // first, so walls stop it and targets are reached even then. Walls and bodies are solid;
  // trigger volumes are left to the trigger contacts.
  for (const RaycastInfo& hit : Physics::RaycastAll(from, moveVector, step, ALL_LAYERS, false)) {
    if (Touch(hit.collider)) {
      transform->SetPosition(hit.point);
      return;
    }
  }
  transform->SetPosition(from + moveVector * step);
}

void BulletVesmar::OnTriggerEnter(Collider* other) { Touch(other); }

void BulletVesmar::OnDisable() {
  if (trailRenderer) {
    trailRenderer->emitting = false;
    trailRenderer->Clear();
  }
}
