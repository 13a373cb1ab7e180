#pragma once
// A small companion that trots after a target: it rests until the target is more than
// allowedDistance away, then runs until within targerDistance.
#include "runtime/common/RecylableObject.h"

class PetDataVesmar;
class PetModelVesmar;

class PetVesmar : public RecylableObject {
 public:
  Transform* followerTarget = nullptr;
  float targerDistance = 2;   // a running pet stops inside this
  float allowedDistance = 5;  // a resting pet starts beyond this
  float followSpeed = 4;
  float curDistance = 0;
  PetModelVesmar* model = nullptr;
  bool isMoving = false;
  bool isSettedUp = false;

  // Places the pet near target and dresses it with data's model; null data leaves it inert.
  void Setup(Transform* target, PetDataVesmar* data);
  void Update() override;
  void CheckMove();
  void Move();

 protected:
  // Dresses the pet with a model template (what Setup does with the record's Model).
  void SpawnModel(const Prefab& modelTemplate);
};
