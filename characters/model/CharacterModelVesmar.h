#pragma once
// A pooled model of a character: its attackers, camera anchors and renderer set; it switches
// weapons and seeker looks.
#include <functional>
#include <string>
#include <vector>

#include "runtime/common/RecylableObject.h"

class CharacterAnimationControllerVesmar;
class CharacterAttackerVesmar;
class CharacterDataVesmar;
class ComponentType;
class HunterArmGunHolderInfoVesmar;
class ModelRendererVesmar;
class WeaponDataVesmar;

class CharacterModelVesmar : public RecylableObject {
 public:
  // Damage of the player's melee weapons (written into the shared weapon record).
  static constexpr int32_t PLAYER_MELEE_DAMAGE = 1000;

  Transform* fpsCFT = nullptr;   // first-person camera anchor
  Transform* faceCFT = nullptr;  // what the camera looks at when this model catches the player
  ModelRendererVesmar* mainRenderer = nullptr;
  CharacterAnimationControllerVesmar* animator = nullptr;
  CharacterAttackerVesmar* meele = nullptr;
  CharacterAttackerVesmar* range = nullptr;  // may be absent
  CharacterAttackerVesmar* curAttacker = nullptr;
  std::vector<HunterArmGunHolderInfoVesmar*> gunModelTypes;  // arm models: one per gun type
  bool isMelee = true;
  // A bow fires arrows, not bullets: weapons of this gunType use arrowRange when it is set.
  CharacterAttackerVesmar* arrowRange = nullptr;
  std::string arrowGunType = "Bow";

  Transform* FpsCFT() const { return fpsCFT; }
  Transform* FaceCFT() const { return faceCFT; }
  ModelRendererVesmar* MainRenderer() const { return mainRenderer; }
  bool IsMelee() const { return isMelee; }

  // Re-centred under its new parent.
  void OnSpawn() override;
  virtual void SetSeeker(CharacterDataVesmar* data, bool isMainAvatar);
  // Arms the model with a weapon (melee or ranged attacker), its extras and animation set.
  void SetWeapon(WeaponDataVesmar* data, bool isFullBody, bool IsPlayer, std::function<void()> onAttack);

  static void RegisterFields(ComponentType& type);

 protected:
  // Shows the chosen attacker's object, hides the others, makes it current.
  void UseAttacker(CharacterAttackerVesmar* chosen);
  // Full-body models are the third-person bodies; arm models the first-person arms.
  virtual bool IsFullBodyModel() const { return false; }
};
