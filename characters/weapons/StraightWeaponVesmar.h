#pragma once
// A sphere around the attacker: every attackable object inside tells the owner each step.
// Its Attack() strikes every attackable object still inside the sphere once.
#include "characters/weapons/CharacterAttackerVesmar.h"

class StraightWeaponVesmar : public CharacterAttackerVesmar {
 public:
  void DrawDebug() override;
  void DetectAttack() override;
  IAttackableObjectVesmar* Raycast(const Vector3& direction, bool isAttack) override;
  void Attack() override;

  // Attackable objects of the attack layers within range, in id order, each once.
  std::vector<IAttackableObjectVesmar*> InRange() const;
};
