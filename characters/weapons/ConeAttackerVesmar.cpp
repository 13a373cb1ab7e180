#include "characters/weapons/ConeAttackerVesmar.h"

#include "characters/base/CharacterVesmar.h"
#include "platform/component_registry.h"
#include "platform/physics_components.h"
#include "platform/time.h"
#include "progression/data/WeaponDataVesmar.h"
#include "runtime/common/Extensions.h"

HIDEOUT_COMPONENT(ConeAttackerVesmar) {
  CharacterAttackerVesmar::RegisterFields(type);
  type.Field("catchAngle", &ConeAttackerVesmar::catchAngle);
  type.Field("numOfRay", &ConeAttackerVesmar::numOfRay);
  type.Field("size", &ConeAttackerVesmar::size);
  type.Field("timeDelayAttack", &ConeAttackerVesmar::timeDelayAttack);
}

void ConeAttackerVesmar::SetData(WeaponDataVesmar* data, bool isFullBody, std::function<void()> callback) {
  if (!data) return;
  CharacterAttackerVesmar::SetData(data, isFullBody, std::move(callback));
  timeDelayAttack = data->FireRate;
}

void ConeAttackerVesmar::SetData(int32_t newDamage, float attackRange) {
  CharacterAttackerVesmar::SetData(newDamage, attackRange);
  // Bare hands have no record to give a fire rate, so detection pauses for one second after each
  // blow.
  timeDelayAttack = 1;
}

void ConeAttackerVesmar::SetOwner(CharacterVesmar* newOwner) {
  CharacterAttackerVesmar::SetOwner(newOwner);
  catchedObject.clear();
}

void ConeAttackerVesmar::ResetState() { catchedObject.clear(); }

std::vector<Vector3> ConeAttackerVesmar::FanDirections() const {
  return TransformExtension::GetConeDirectionVectors(*transform, catchAngle, numOfRay);
}

bool ConeAttackerVesmar::HasCaught(int32_t id) const {
  for (auto& [key, obj] : catchedObject)
    if (key == id) return true;
  return false;
}

void ConeAttackerVesmar::DetectAttack() {
  if (Time::GameTime() < lastTimeAttack + timeDelayAttack) return;
  // The fan's rays share one search of the scene; each hit is then taken as Raycast takes it. Only
  // hits on attackable colliders count: with none near, no ray is cast.
  for (const auto& hit : Physics::RaycastFan(transform->Position(), FanDirections(), range, attackLayer, false, MayBeAttackable)) {
    IAttackableObjectVesmar* target = OnRayHit(hit, true);
    if (!target) continue;
    int32_t id = target->GetID();
    if (!HasCaught(id)) catchedObject.emplace_back(id, target);
  }
}

void ConeAttackerVesmar::Attack() {
  lastTimeAttack = Time::GameTime();
  // A hit may kill and recycle a target that another list entry shares nothing with, but the
  // list itself must not change under us.
  auto caught = std::move(catchedObject);
  // A moved-from vector has no guaranteed content, so it is emptied explicitly.
  catchedObject.clear();
  for (auto& [id, target] : caught)
    if (target) target->BeAttacked(owner, damage, AttackTypeVesmar::Kill);
}

void ConeAttackerVesmar::DrawDebug() {}
