#pragma once
// Bullets: fires by itself at a target straight ahead, and continuously with spread while the
// fire button is held.
#include "characters/weapons/CharacterAttackerVesmar.h"

class GunAttackerVesmar : public CharacterAttackerVesmar {
 public:
  static constexpr float DEFAULT_SHOT_RANDOM = 0.1f;

  int32_t numOfRay = 1;  // unused
  float timeDelaySpawnBullet = 0.2f;
  Prefab bullet;
  Transform* shootPosition = nullptr;  // muzzle
  double lastTimeSpawnBullet = -1e9;

  void SetData(WeaponDataVesmar* data, bool isFullBody, std::function<void()> onAttack) override;
  void SetOwner(CharacterVesmar* owner) override;
  void DrawDebug() override;
  void DetectAttack() override;
  void Attack() override;
  float TimeNextAttack() override;
  void Update() override;  // development shortcuts (--dev)

  // The spread of held-button shots (the store's ShotRandom when there is one).
  static float ShotRandom();
  Transform* Muzzle() const { return shootPosition ? shootPosition : transform; }
};
