/*
 * Picks targets by sphere overlap, not by a ray. Detection and the strike each query InRange
 * afresh, so a target that has left in between is not hit.
 */
#include "characters/weapons/StraightWeaponVesmar.h"

#include "characters/base/IAttackableObjectVesmar.h"
#include "platform/component_registry.h"
#include "platform/physics_components.h"

HIDEOUT_COMPONENT(StraightWeaponVesmar) { CharacterAttackerVesmar::RegisterFields(type); }

std::vector<IAttackableObjectVesmar*> StraightWeaponVesmar::InRange() const {
  std::vector<IAttackableObjectVesmar*> found;
  for (Collider* c : Physics::OverlapSphere(transform->Position(), range, attackLayer)) {
    IAttackableObjectVesmar* target = AttackableOf(c);
    if (!target) continue;
    // An object with several colliders can turn up several times; without this scan Attack would
    // strike it once per collider.
    bool seen = false;
    for (auto* f : found) seen = seen || f == target;
    if (!seen) found.push_back(target);
  }
  return found;
}

// The owner is notified once per target found, not once per call. The result is the last target,
// or null for an empty sphere.
IAttackableObjectVesmar* StraightWeaponVesmar::Raycast(const Vector3& /*direction*/, bool isAttack) {
  IAttackableObjectVesmar* last = nullptr;
  for (IAttackableObjectVesmar* target : InRange()) {
    if (isAttack) NotifyOwner();
    last = target;
  }
  return last;
}

void StraightWeaponVesmar::DetectAttack() { Raycast(transform->Forward(), true); }

void StraightWeaponVesmar::Attack() {
  for (IAttackableObjectVesmar* target : InRange()) target->BeAttacked(owner, damage, AttackTypeVesmar::Kill);
}

void StraightWeaponVesmar::DrawDebug() {}
