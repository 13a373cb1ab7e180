#pragma once
// A bullet: flies straight at its speed, hurts the first attackable object it reaches (no team
// check), stops at walls and passes through everything else.
#include <cstdint>

#include "platform/math.h"
#include "runtime/common/RecylableObject.h"

class CharacterVesmar;
class Collider;
class TrailRenderer;

class BulletVesmar : public RecylableObject {
 public:
  TrailRenderer* trailRenderer = nullptr;  // may be absent
  CharacterVesmar* owner = nullptr;
  float speed = 0;
  int32_t damage = 0;
  float curLifeTime = 0;  // unused
  Vector3 moveVector{0};  // unit direction

  void Shoot(CharacterVesmar* owner, Transform* startPosition, const Vector3& moveVector, float speed,
             int32_t damage);
  void Update() override;
  void OnTriggerEnter(Collider* other) override;
  void OnDisable() override;

  // What touching this collider does: true when the bullet is spent.
  bool Touch(Collider* other);
};
