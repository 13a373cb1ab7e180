#pragma once
// The sensing and striking half of a weapon. Each physics step while active it looks for an
// attackable target its own way and tells its owner, which starts the attack animation; the
// animation's "Attack" event then calls Attack().
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/math.h"
#include "platform/scene.h"

class CharacterVesmar;
class ComponentType;
class IAttackableObjectVesmar;
struct RaycastInfo;
class WeaponDataVesmar;

class CharacterAttackerVesmar : public Component {
 public:
  // Full-body models deal this share of a weapon's damage (truncated).
  static constexpr float FULL_BODY_DAMAGE_FACTOR = 0.8f;

  uint32_t attackLayer = 0;              // layers its rays and overlaps see
  float range = 1;                       // ray reach, overlap radius, arrow force scale
  std::function<void()> OnAttackableObjectInRange;  // the owner's OnHitAttackableObject
  std::function<void()> onAttack;        // before each shot of a gun
  CharacterVesmar* owner = nullptr;
  int32_t damage = 0;
  float bulletSpeed = 0;
  Vector3 hitedPos{0};                   // aim point of the next bullet
  bool isActiving = false;               // detection runs only while true
  bool isAutoAttack = false;             // the fire button is held (guns)

  void FixedUpdate() override;

  // --- Virtual operations, in slot order
  virtual void DrawDebug() = 0;
  virtual void DetectAttack() = 0;
  virtual void Attack() = 0;
  virtual void SetOwner(CharacterVesmar* owner);
  virtual void SetData(WeaponDataVesmar* data, bool isFullBody, std::function<void()> onAttack);
  // A monster's bare-handed attack.
  virtual void SetData(int32_t damage, float attackRange);
  // The attackable object first met along direction within range, or none; with isAttack the
  // hit point becomes the aim point and the owner is told.
  virtual IAttackableObjectVesmar* Raycast(const Vector3& direction, bool isAttack);
  virtual void ResetState();
  // Seconds until the attacker would attack again (10: not soon).
  virtual float TimeNextAttack();

  // --- Non-virtual
  void Active(bool isActive);
  void SetAutoAttack(bool isOn);
  // The mask becomes the union of the listed layers (each modulo 32).
  void SetLayer(const std::vector<int32_t>& layer);
  void StopAttack();
  void ResumeAttack();

  // The damage a weapon record gives on this kind of model.
  static int32_t WeaponDamage(int32_t recordDamage, bool isFullBody);
  // Whether a ray's hit on the collider could be a target (what AttackableOf looks at first).
  static bool MayBeAttackable(const class Collider& collider);
  // The attackable object behind a collider: tagged "Attackable", with the interface, and
  // CanAttack(); null otherwise.
  static IAttackableObjectVesmar* AttackableOf(class Collider* collider);

  static void RegisterFields(ComponentType& type);

 protected:
  // The common step of SetData(data, ...), without the record (tests and the record overload).
  void ApplyWeapon(int32_t recordDamage, bool isFullBody, float speed, float attackRange,
                   std::function<void()> onAttack);
  void NotifyOwner();
  // What Raycast does with the ray's hit (none: nullptr).
  IAttackableObjectVesmar* OnRayHit(const std::optional<RaycastInfo>& hit, bool isAttack);
};
