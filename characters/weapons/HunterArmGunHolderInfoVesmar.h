#pragma once
// One gun type on the player's first-person arm model: its gun objects and the rig that
// animates them.
#include <string>
#include <vector>

#include "platform/scene.h"

class CharacterAnimationControllerVesmar;
class CharacterModelVesmar;
class ModelRendererVesmar;
class PlayerVesmar;

class HunterArmGunHolderInfoVesmar : public Component {
 public:
  std::vector<GameObject*> guns;  // each named like a weapon's gunName
  std::string gunType;            // matched against a weapon's gunType
  CharacterAnimationControllerVesmar* animator = nullptr;
  ModelRendererVesmar* mainRend = nullptr;
  GameObject* currentGunBeingActivate = nullptr;
  CharacterModelVesmar* currentArm = nullptr;
  PlayerVesmar* currentPlayer = nullptr;

  void Awake() override;
  // The arm model takes this holder's renderer set and rig; the player's attack events now come
  // from this rig.
  void OnSetMainGun();
  // The gun object named gunName; null when none.
  GameObject* FindGun(const std::string& gunName) const;
};
