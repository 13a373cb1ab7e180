#pragma once
// An arrow: flies under physics, deals 1 to an attackable object it touches, sticks in walls.
// Taken again from the pool it flies free once more.
#include <cstdint>

#include "platform/math.h"
#include "runtime/common/RecylableObject.h"

class BoxCollider;
class CharacterVesmar;
class Collider;
class Rigidbody;

class ArrowVesmar : public RecylableObject {
 public:
  static constexpr int32_t ARROW_DAMAGE = 1;  // what an arrow shot without a damage deals

  float catchAngle = 0;  // unused
  int32_t numOfRay = 0;  // unused
  Rigidbody* rb = nullptr;
  BoxCollider* bx = nullptr;
  CharacterVesmar* owner = nullptr;
  int32_t damage = ARROW_DAMAGE;  // dealt on contact: the bow's damage, as bullets carry their gun's

  void Awake() override;
  void Start() override;
  void OnSpawn() override;
  void FixedUpdate() override;
  void Shoot(CharacterVesmar* owner, Transform* startPosition, const Vector3& force,
             int32_t arrowDamage = ARROW_DAMAGE);
  void OnTriggerEnter(Collider* other) override;

  bool IsStuck() const { return stuck; }

 private:
  void Free();
  bool Touch(Collider* other);
  bool stuck = false;
  bool flying = false;
  Vector3 lastPosition{0};
};
