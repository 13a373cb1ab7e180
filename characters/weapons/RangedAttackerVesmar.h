#pragma once
// Bows: a single ray ahead; each attack launches one arrow under physics.
#include "characters/weapons/CharacterAttackerVesmar.h"

class RangedAttackerVesmar : public CharacterAttackerVesmar {
 public:
  float catchAngle = 10;  // development drawing only
  float shootForce = 1;
  int32_t numOfRay = 3;   // development drawing only
  float timeDelaySpawnArrow = 1;
  Prefab arrow;
  Transform* shootPosition = nullptr;
  double lastTimeSpawnArrow = -1e9;

  void SetData(WeaponDataVesmar* data, bool isFullBody, std::function<void()> onAttack) override;
  void DrawDebug() override;
  void DetectAttack() override;
  void Attack() override;
  void Update() override;  // development shortcut (--dev)

  Transform* Launcher() const { return shootPosition ? shootPosition : transform; }
};
