/*
 * Holds a character model's melee, ranged and arrow attackers and keeps one of them in use.
 * SetWeapon picks it from a weapon record and SetSeeker from the character record; both configure
 * the attacker first and then hand it to UseAttacker, which records the choice in curAttacker and
 * isMelee.
 */
#include "characters/model/CharacterModelVesmar.h"

#include "characters/model/CharacterAnimationControllerVesmar.h"
#include "characters/model/ModelRendererVesmar.h"
#include "characters/player/PlayerVesmar.h"
#include "characters/weapons/CharacterAttackerVesmar.h"
#include "characters/weapons/HunterArmGunHolderInfoVesmar.h"
#include "match/controller/GameManager.h"
#include "platform/component_registry.h"
#include "progression/data/CharacterDataVesmar.h"
#include "progression/data/WeaponDataVesmar.h"

void CharacterModelVesmar::RegisterFields(ComponentType& type) {
  RecylableObject::RegisterFields(type);
  type.Field("fpsCFT", &CharacterModelVesmar::fpsCFT);
  type.Field("faceCFT", &CharacterModelVesmar::faceCFT);
  type.Field("mainRenderer", &CharacterModelVesmar::mainRenderer);
  type.Field("animator", &CharacterModelVesmar::animator);
  type.Field("meele", &CharacterModelVesmar::meele);
  type.Field("range", &CharacterModelVesmar::range);
  type.Field("gunModelTypes", &CharacterModelVesmar::gunModelTypes);
  type.Field("arrowRange", &CharacterModelVesmar::arrowRange);
  type.Field("arrowGunType", &CharacterModelVesmar::arrowGunType);
}

HIDEOUT_COMPONENT(CharacterModelVesmar) { CharacterModelVesmar::RegisterFields(type); }

void CharacterModelVesmar::OnSpawn() {
  RecylableObject::OnSpawn();
  // A pooled model may return with the pose of its last use, so it is put back on its parent's
  // origin.
  transform->SetLocalRotation(Quaternion(1, 0, 0, 0));
  transform->SetLocalPosition(Vector3(0));
}

void CharacterModelVesmar::UseAttacker(CharacterAttackerVesmar* chosen) {
  // The others are switched off before the chosen one is switched on, and null slots are skipped,
  // so a model may lack any of the three.
  for (CharacterAttackerVesmar* a : {meele, range, arrowRange})
    if (a && a != chosen) a->gameObject->SetActive(false);
  if (chosen) chosen->gameObject->SetActive(true);
  curAttacker = chosen;
  isMelee = chosen == meele;
}

void CharacterModelVesmar::SetWeapon(WeaponDataVesmar* data, bool isFullBody, bool IsPlayer,
                                     std::function<void()> onAttack) {
  if (!data) return;
  if (data->IsMeele) {
    // The record is shared: every later holder of this melee weapon deals this much too.
    if (IsPlayer) data->Damage = PLAYER_MELEE_DAMAGE;
    // Melee gets no attack callback; `onAttack` is handed on only in the other branch.
    if (meele) meele->SetData(data, isFullBody, nullptr);
    UseAttacker(meele);
  } else {
    // The arrow attacker is used only if the model has one and the gun type matches; other guns
    // use the plain ranged one. If the fallback below lands on melee, UseAttacker also sets
    // isMelee, although the weapon record is a ranged one.
    CharacterAttackerVesmar* ranged = arrowRange && data->gunType == arrowGunType ? arrowRange : range;
    // A model without a ranged attacker keeps fighting bare-handed rather than with nothing.
    if (!ranged) ranged = meele;
    if (ranged) ranged->SetData(data, isFullBody, std::move(onAttack));
    UseAttacker(ranged);
  }
  if (mainRenderer) mainRenderer->SetWeapon(data);
  if (IsFullBodyModel()) {
    if (animator) animator->SetAnimatorController(data->FullBRunAnimation);
  } else if (GameManager* gm = GameManager::Ins()) {
    // A model that is not full-body offers itself to the player, but only while the player has
    // none, so a later one does not replace the first.
    if (gm->player && !gm->player->characModel) gm->player->characModel = this;
  }
}

void CharacterModelVesmar::SetSeeker(CharacterDataVesmar* data, bool /*isMainAvatar*/) {
  if (!data) return;
  // A seeker's damage and reach come from its character record, with no weapon record involved.
  // Without a melee attacker, UseAttacker gets null, turns the ranged ones off and leaves no
  // current attacker.
  if (meele) meele->SetData(data->BaseDamage, data->BaseAttackRange);
  UseAttacker(meele);
}
