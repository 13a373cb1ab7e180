/*
 * Shared base of the attackers: it keeps the weapon's numbers and layer mask, and turns ray hits
 * into targets. While active, each physics step runs the subclass's DetectAttack, which can cast
 * through Raycast or pass its own hits to OnRayHit. Both ways end in AttackableOf, so one test
 * decides what counts as a target. Detection itself harms nobody; it stores the aim point and
 * calls the owner's callback.
 */
#include "characters/weapons/CharacterAttackerVesmar.h"

#include <cmath>

#include "characters/base/IAttackableObjectVesmar.h"
#include "match/vocabulary/Vocabulary.h"
#include "platform/component_registry.h"
#include "platform/physics_components.h"
#include "progression/data/WeaponDataVesmar.h"

void CharacterAttackerVesmar::RegisterFields(ComponentType& type) {
  type.Field("range", &CharacterAttackerVesmar::range);
  type.Field("damage", &CharacterAttackerVesmar::damage);
  type.Field("bulletSpeed", &CharacterAttackerVesmar::bulletSpeed);
  type.Field("isActiving", &CharacterAttackerVesmar::isActiving);
  // Authored as a list of layer numbers and folded into the mask by SetLayer; if reading fails,
  // the mask keeps its earlier value.
  type.CustomField("attackLayer", [](Component* c, const Json& j, LoadContext& ctx) -> std::string {
    std::vector<int32_t> layers;
    auto err = engine::ReadField(j, layers, ctx);
    if (err.empty()) static_cast<CharacterAttackerVesmar*>(c)->SetLayer(layers);
    return err;
  });
}

void CharacterAttackerVesmar::FixedUpdate() {
  if (isActiving) DetectAttack();
}

void CharacterAttackerVesmar::SetOwner(CharacterVesmar* newOwner) { owner = newOwner; }

int32_t CharacterAttackerVesmar::WeaponDamage(int32_t recordDamage, bool isFullBody) {
  if (!isFullBody) return recordDamage;
  // The cast drops the fraction: a record of 7 gives 5.6, so 5, and a record of 1 gives 0.
  return static_cast<int32_t>(static_cast<float>(recordDamage) * FULL_BODY_DAMAGE_FACTOR);
}

void CharacterAttackerVesmar::ApplyWeapon(int32_t recordDamage, bool isFullBody, float speed, float attackRange,
                                          std::function<void()> callback) {
  damage = WeaponDamage(recordDamage, isFullBody);
  bulletSpeed = speed;
  onAttack = std::move(callback);
  range = attackRange;
}

void CharacterAttackerVesmar::SetData(WeaponDataVesmar* data, bool isFullBody, std::function<void()> callback) {
  if (!data) return;
  ApplyWeapon(data->Damage, isFullBody, data->BulletSpeed, data->AttackRange, std::move(callback));
}

// Leaves bulletSpeed and onAttack as an earlier weapon set them.
void CharacterAttackerVesmar::SetData(int32_t newDamage, float attackRange) {
  damage = newDamage;
  range = attackRange;
}

bool CharacterAttackerVesmar::MayBeAttackable(const Collider& collider) {
  return collider.gameObject->CompareTag(TagNamesVesmar::Attackable);
}

IAttackableObjectVesmar* CharacterAttackerVesmar::AttackableOf(Collider* collider) {
  if (!collider || !MayBeAttackable(*collider)) return nullptr;
  // The tag is read on the collider's own object, but the interface may sit on a parent, as with a
  // body part's collider.
  auto* target = collider->gameObject->GetComponentInParent<IAttackableObjectVesmar>();
  if (!target || !target->CanAttack()) return nullptr;
  return target;
}

void CharacterAttackerVesmar::NotifyOwner() {
  if (OnAttackableObjectInRange) OnAttackableObjectInRange();
}

IAttackableObjectVesmar* CharacterAttackerVesmar::Raycast(const Vector3& direction, bool isAttack) {
  // A hit on anything but a target is dropped: the ray is not cast when no target is in its way.
  return OnRayHit(Physics::Raycast(transform->Position(), direction, range, attackLayer, false, MayBeAttackable), isAttack);
}

IAttackableObjectVesmar* CharacterAttackerVesmar::OnRayHit(const std::optional<RaycastInfo>& hit, bool isAttack) {
  if (!hit) return nullptr;
  IAttackableObjectVesmar* target = AttackableOf(hit->collider);
  if (!target) return nullptr;
  if (isAttack) {
    // Stored before the owner is told, so a callback that attacks at once already reads the new
    // aim point.
    hitedPos = hit->point;
    NotifyOwner();
  }
  return target;
}

void CharacterAttackerVesmar::ResetState() {}

float CharacterAttackerVesmar::TimeNextAttack() { return 10; }

void CharacterAttackerVesmar::Active(bool isActive) { isActiving = isActive; }

void CharacterAttackerVesmar::SetAutoAttack(bool isOn) { isAutoAttack = isOn; }

void CharacterAttackerVesmar::SetLayer(const std::vector<int32_t>& layer) {
  uint32_t mask = 0;
  for (int32_t l : layer) {
    // In C++ the remainder keeps the sign, and shifting by a negative count is undefined; adding
    // 32 brings -1 to 31, while 33 becomes 1.
    int m = ((l % 32) + 32) % 32;
    mask |= 1u << m;
  }
  // Replaces the old mask, so an empty list leaves no layer to hit.
  attackLayer = mask;
}

void CharacterAttackerVesmar::StopAttack() { isActiving = false; }

void CharacterAttackerVesmar::ResumeAttack() { isActiving = true; }
