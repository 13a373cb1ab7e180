#pragma once
// The bodies that take over a dead bot: off, the model is animated and its parts do not
// collide; on, the animation stops and the parts fall under physics.
#include <vector>

#include "platform/physics.h"
#include "platform/scene.h"

class Animator;
class Collider;
class Rigidbody;

class RagDollVesmar : public Component {
 public:
  bool active = false;                 // authored initial state
  std::vector<Rigidbody*> mainRigids;  // pushed by AddForce
  std::vector<Collider*> allColliders;
  Animator* mainAnimator = nullptr;    // off while the rag doll is on
  std::vector<Rigidbody*> rigids;

  void Awake() override;
  void OnEnable() override;
  void TurnOnOff(bool isOn);
  void AddForce(const Vector3& force, ForceMode forceMode);
  void SetColliderActive(bool isActive);
};
