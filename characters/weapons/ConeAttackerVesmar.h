#pragma once
// Melee: a fan of rays about world up; every target seen is caught and struck once by the next
// attack, even if it has left the fan meanwhile.
#include <map>
#include <vector>

#include "characters/weapons/CharacterAttackerVesmar.h"

class ConeAttackerVesmar : public CharacterAttackerVesmar {
 public:
  float catchAngle = 30;   // half-width of the fan, degrees
  int32_t numOfRay = 4;
  float size = 1;          // unused
  float timeDelayAttack = 1;
  double lastTimeAttack = -1e9;
  // Caught targets by GetID(), in the order caught.
  std::vector<std::pair<int32_t, IAttackableObjectVesmar*>> catchedObject;

  void SetData(WeaponDataVesmar* data, bool isFullBody, std::function<void()> onAttack) override;
  void SetData(int32_t damage, float attackRange) override;
  void SetOwner(CharacterVesmar* owner) override;
  void DrawDebug() override;
  void DetectAttack() override;
  void Attack() override;
  void ResetState() override;

  // The fan: -catchAngle, +catchAngle, then numOfRay steps across (numOfRay + 2 directions).
  std::vector<Vector3> FanDirections() const;
  bool HasCaught(int32_t id) const;
};
