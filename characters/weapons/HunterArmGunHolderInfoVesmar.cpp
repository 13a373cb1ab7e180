/*
 * Hands this holder's renderer and rig to the arm model and looks guns up by object name. Awake
 * fills the arm and player links that are still empty, and OnSetMainGun works through them.
 */
#include "characters/weapons/HunterArmGunHolderInfoVesmar.h"

#include "characters/model/CharacterAnimationControllerVesmar.h"
#include "characters/model/CharacterModelVesmar.h"
#include "characters/model/ModelRendererVesmar.h"
#include "characters/player/PlayerVesmar.h"
#include "match/controller/GameManager.h"
#include "platform/component_registry.h"

HIDEOUT_COMPONENT(HunterArmGunHolderInfoVesmar) {
  type.Field("guns", &HunterArmGunHolderInfoVesmar::guns);
  type.Field("gunType", &HunterArmGunHolderInfoVesmar::gunType);
  type.Field("animator", &HunterArmGunHolderInfoVesmar::animator);
  type.Field("mainRend", &HunterArmGunHolderInfoVesmar::mainRend);
  type.Field("currentGunBeingActivate", &HunterArmGunHolderInfoVesmar::currentGunBeingActivate);
  type.Field("currentArm", &HunterArmGunHolderInfoVesmar::currentArm);
}

void HunterArmGunHolderInfoVesmar::Awake() {
  // currentPlayer is not among the registered fields above. It stays null while there is no
  // GameManager, and OnSetMainGun then asks again.
  if (!currentPlayer)
    if (GameManager* gm = GameManager::Ins()) currentPlayer = gm->player;
  if (!currentArm) currentArm = GetComponentInParent<CharacterModelVesmar>();
}

GameObject* HunterArmGunHolderInfoVesmar::FindGun(const std::string& gunName) const {
  // Empty slots are skipped, and the first of several equal names wins.
  for (GameObject* g : guns)
    if (g && g->name == gunName) return g;
  return nullptr;
}

void HunterArmGunHolderInfoVesmar::OnSetMainGun() {
  if (currentArm) {
    if (mainRend) currentArm->mainRenderer = mainRend;
    if (animator) currentArm->animator = animator;
  }
  // A late lookup goes into this local, so currentPlayer stays as it was.
  PlayerVesmar* player = currentPlayer;
  if (!player)
    if (GameManager* gm = GameManager::Ins()) player = gm->player;
  if (player) player->GetAnimationController(this);
}
