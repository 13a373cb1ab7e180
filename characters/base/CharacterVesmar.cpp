/*
 * Carries a character through equipping, attacking, taking damage, being knocked back or stunned,
 * dying and reviving. Equipping a weapon hooks its attacker to OnHitAttackableObject, which starts
 * the attack animation; that animation's events then fire the attacker and mark the end of the
 * attack. The flags isActiving, isAlive, isAttacking and isKnockingBack gate these steps, and a
 * run counter makes delayed knock-back ends from an earlier life harmless. The methods here only
 * clear isActiving, so once it is off, attacks and knock-backs wait until other code sets it.
 */
#include "characters/base/CharacterVesmar.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "characters/model/AnimationEventTriggerVesmar.h"
#include "characters/model/CharacterAnimationControllerVesmar.h"
#include "characters/model/CharacterFullBodyModelVesmar.h"
#include "characters/model/CharacterModelVesmar.h"
#include "characters/player/CameraControllerVesmar.h"
#include "characters/player/PlayerVesmar.h"
#include "characters/weapons/CharacterAttackerVesmar.h"
#include "characters/weapons/HunterArmGunHolderInfoVesmar.h"
#include "match/controller/GameManager.h"
#include "platform/component_registry.h"
#include "platform/log.h"
#include "platform/physics_components.h"
#include "platform/random.h"
#include "platform/time.h"
#include "progression/data/CharacterDataVesmar.h"
#include "progression/data/WeaponDataVesmar.h"
#include "runtime/audio/AudioManager.h"
#include "runtime/common/PoolObjects.h"
#if __has_include("progression/store/DataManagerVesmar.h")
#include "progression/store/DataManagerVesmar.h"
// Defined only when the store header is found at build time. Without it EquipRandomWeapon just
// logs a warning.
#define HIDEOUT_HAS_STORE 1
#endif

void CharacterVesmar::RegisterFields(ComponentType& type) {
  RecylableObject::RegisterFields(type);
  type.Field("killedEffect", &CharacterVesmar::killedEffect);
  type.Field("deathEffect", &CharacterVesmar::deathEffect);
  type.Field("mainCollider", &CharacterVesmar::mainCollider);
  type.Field("IsVisible", &CharacterVesmar::IsVisible);
  type.Field("CanOpenDoor", &CharacterVesmar::CanOpenDoor);
  type.Field("CurrentTeam", &CharacterVesmar::CurrentTeam);
  // The array order is fixed: ally, enemy, dead. An empty string means success. Items are written
  // as they are read, so a bad second entry returns "item 1: ..." with the first path already
  // stored.
  type.CustomField("minimapSettings", [](Component* c, const Json& j, LoadContext&) -> std::string {
    auto& m = static_cast<CharacterVesmar*>(c)->minimapSettings;
    if (!engine::JsonIsArray(j) || engine::JsonSize(j) != 3)
      return "expected [ally, enemy, dead] texture paths";
    std::string* out[3] = {&m.AllyMinimapSprite, &m.EnemyMinimapSprite, &m.DeadMinimapSprite};
    for (size_t i = 0; i < 3; ++i) {
      auto err = engine::ReadValue<std::string>(engine::JsonAt(j, i), *out[i]);
      if (!err.empty()) return "item " + std::to_string(i) + ": " + err;
    }
    return {};
  });
}

// Zero stands for "not assigned yet", so a call made before Awake already fixes the id that Awake
// would have given.
int32_t CharacterVesmar::GetID() {
  if (instanceId == 0) instanceId = NewInstanceId();
  return instanceId;
}

bool CharacterVesmar::IsSlowDownWhenAttack() { return IsLastCharacterInTeam; }

bool CharacterVesmar::CanAttack() { return IsVisible && isAlive; }

void CharacterVesmar::Awake() {
  GetID();
  if (!mainCollider) mainCollider = GetComponent<Collider>();
}

// A null record is accepted and leaves the character with 0 health and 0 damage.
void CharacterVesmar::SetData(CharacterDataVesmar* data, bool canOpenDoor, bool /*isMainAvatar*/) {
  currentData = data;
  CanReload = true;
  curHP = data ? data->HP : 0;
  CanOpenDoor = canOpenDoor;
  baseDamage = data ? data->BaseDamage : 0;
  SpawnFootStepAudio();
}

// The looked-up sound item is kept in moveAudio, so a later SetData swaps its clip instead of
// spawning a second one. Without a move clip nothing changes, and an existing item keeps its old
// clip.
void CharacterVesmar::SpawnFootStepAudio() {
  if (!currentData || !currentData->BaseMoveClip) return;
  if (moveAudio) {
    if (AudioSource* source = moveAudio->Source()) {
      source->SetClip(currentData->BaseMoveClip);
      source->Play();
    }
  } else {
    AudioManager* audio = AudioManager::Ins();
    if (!audio) return;
    moveAudio = audio->PlaySound(currentData->BaseMoveClip, AudioMixerGroupType::SFX, true);
    if (!moveAudio) return;
    // Parented at the local origin so the sound travels with the character.
    moveAudio->transform->SetParent(transform, false);
    moveAudio->transform->SetLocalPosition(Vector3(0));
    moveAudio->Set3DSound(SOUND_3D_DISTANCE);
  }
  // Both branches leave the sound started but paused, so no steps are heard until it is resumed.
  moveAudio->PauseSound();
}

// Both arguments are ignored here, so the character is not moved. It ends up alive but inactive.
void CharacterVesmar::ResetAllState(Vector3 /*startPosition*/, Vector3 /*startRotate*/) {
  NearestOpponent = nullptr;
  isAlive = true;
  isActiving = false;
  isKnockingBack = false;
  isAttacking = false;
  ++knockBackRun;  // a pending knock-back end belongs to the previous life
}

void CharacterVesmar::StartPlay() {}

// isAttacking stays set until the EndAttack animation event, a knock-back, a stun or a reset
// clears it, and no new attack starts through OnHitAttackableObject before that.
void CharacterVesmar::StartAttack() {
  isAttacking = true;
  if (MainAnimationController) MainAnimationController->Attack();
}

void CharacterVesmar::OnAttackEvent() {
  if (attacker) attacker->Attack();
  if (curBulletNum > 0) --curBulletNum;
}

void CharacterVesmar::OnEndAttackEvent() { isAttacking = false; }

// StartPlay must come last because ResetAllState switches isActiving off. The current position and
// angles are passed, so the character revives where it stands.
void CharacterVesmar::Revive() {
  if (attacker) attacker->ResetState();
  ResetAllState(transform->Position(), transform->EulerAngles());
  StartPlay();
}

void CharacterVesmar::SetCreateIndex(int32_t index) { createIndex = index; }

// The old attacker is forgotten first, so a null component or one without a model leaves the
// character unarmed. The callback holds a plain pointer to this character and must not be called
// after it is gone.
void CharacterVesmar::GetWeapon(Component* comp) {
  auto* model = comp ? comp->GetComponent<CharacterModelVesmar>() : nullptr;
  attacker = model ? model->curAttacker : nullptr;
  if (!attacker) return;
  attacker->OnAttackableObjectInRange = [this] { OnHitAttackableObject(); };
  attacker->SetOwner(this);
}

void CharacterVesmar::GetAnimationController(Component* comp) {
  if (!comp) return;
  auto* controller = comp->GetComponent<CharacterAnimationControllerVesmar>();
  auto* trigger = comp->GetComponent<AnimationEventTriggerVesmar>();
  // If either part is missing on the component itself, both are looked up again through the
  // children.
  if (!controller || !trigger) {
    controller = comp->GetComponentInChildren<CharacterAnimationControllerVesmar>(true);
    trigger = comp->GetComponentInChildren<AnimationEventTriggerVesmar>(true);
  }
  // Stored before the events are registered, because RegisterAnimationEvents calls AddEvent on
  // this controller.
  MainAnimationController = controller;
  AnimationEventTrigger = trigger;
  if (trigger) RegisterAnimationEvents(trigger);
}

void CharacterVesmar::RegisterAnimationEvents(AnimationEventTriggerVesmar* trigger) {
  if (!trigger) return;
  // Old handlers go first, so setting up the same trigger again does not pile them up.
  trigger->ClearEvents();
  // Virtual calls through this: the most derived handlers run.
  trigger->RegisterEvent("Attack", [this] { OnAttackEvent(); });
  trigger->RegisterEvent("EndAttack", [this] { OnEndAttackEvent(); });
  if (MainAnimationController) MainAnimationController->AddEvent();
}

void CharacterVesmar::SetNearestOpponent(CharacterVesmar* target) { NearestOpponent = target; }

void CharacterVesmar::Win() { StopPlay(); }

void CharacterVesmar::Lose() { StopPlay(); }

// With isActiving off, a knock-back still running can finish, but EndKnockBack will not resume the
// attacker.
void CharacterVesmar::StopPlay() {
  isActiving = false;
  if (moveAudio) moveAudio->PauseSound();
}

// The attack type matters only once health reaches zero; before that a hit just lowers it. Hits on
// a hidden or dead character are dropped.
void CharacterVesmar::BeAttacked(CharacterVesmar* agent, int32_t damage, AttackTypeVesmar type) {
  if (!IsVisible || !isAlive) return;
  curHP -= damage;
  if (killedEffect.IsSet())
    if (PoolObjects* pool = PoolObjects::Ins()) pool->SpawnObject(killedEffect, transform->Position());
  // With 30 health and 50 damage curHP is -20 while the handler runs, then becomes 0 before
  // UpdateHP. Stun and KnockBack leave isAlive set, so a character at 0 health can be hit again.
  if (curHP <= 0) {
    switch (type) {
      case AttackTypeVesmar::Stun: GetStun(agent); break;
      case AttackTypeVesmar::KnockBack: KnockBack(agent); break;
      case AttackTypeVesmar::Kill: BeKilled(agent); break;
    }
    if (curHP < 0) curHP = 0;
  }
  UpdateHP(static_cast<float>(curHP));
}

// Pushes the character away from the agent over KNOCK_BACK_TIME. Ignored while inactive, dead or
// already knocked back or stunned.
void CharacterVesmar::KnockBack(CharacterVesmar* agent) {
  if (!isActiving || !isAlive || isKnockingBack) return;
  isAttacking = false;
  isKnockingBack = true;
  if (attacker) attacker->StopAttack();
  if (MainAnimationController) MainAnimationController->ChangeAnimation(CharacterAnimStateVesmar::Idle);
  Vector3 away(0);
  if (agent) {
    away = transform->Position() - agent->transform->Position();
    away.y = 0;
  }
  // With no agent, or one at the same spot on the ground, the push goes backwards from where the
  // character faces. If that is vertical too, it stays in place but still waits out the time.
  if (glm::length(away) <= 1e-5f) away = -transform->Forward();
  away.y = 0;
  away = glm::length(away) > 1e-5f ? glm::normalize(away) : Vector3(0);
  int run = ++knockBackRun;
  // The lambda captures nothing and takes its values as parameters: a coroutine keeps copies of
  // those, while captures would vanish with the temporary lambda at the first co_await.
  StartSequence([](CharacterVesmar* self, Vector3 dir, int run) -> Sequence {
    float moved = 0;
    while (moved < KNOCK_BACK_TIME && run == self->knockBackRun) {
      float dt = Time::DeltaTime();
      // The last step is cut to the time left, so the total push does not depend on frame rate: a
      // 0.05 frame with 0.03 remaining counts as 0.03.
      float step = std::min(dt, KNOCK_BACK_TIME - moved);
      Vector3 delta = dir * (KNOCK_BACK_DISTANCE * step / KNOCK_BACK_TIME);
      if (auto* cc = self->GetComponent<CharacterController>())
        cc->Move(delta);
      else
        self->transform->Translate(delta, true);
      moved += step;
      co_await NextFrame();
    }
    // If a reset raised the counter meanwhile, the new life owns the flags and this run must not
    // touch them.
    if (run == self->knockBackRun) self->EndKnockBack();
  }(this, away, run));
}

// Works like KnockBack without the push. It shares isKnockingBack and the run counter, so a stun
// and a knock-back cannot overlap.
void CharacterVesmar::GetStun(CharacterVesmar* /*agent*/) {
  if (!isActiving || !isAlive || isKnockingBack) return;
  isAttacking = false;
  isKnockingBack = true;
  if (attacker) attacker->StopAttack();
  if (MainAnimationController) MainAnimationController->ChangeAnimation(CharacterAnimStateVesmar::Idle);
  int run = ++knockBackRun;
  // The delayed call still arrives after a reset, so it compares its run number before ending
  // anything.
  Invoke([this, run] {
    if (run == knockBackRun) EndKnockBack();
  }, STUN_TIME);
}

void CharacterVesmar::EndKnockBack() {
  isKnockingBack = false;
  if (attacker && isAlive && isActiving) attacker->ResumeAttack();
}

// isAlive is cleared before the killer is told through GetKill, so that call already sees the
// victim as dead. A null agent is allowed.
void CharacterVesmar::BeKilled(CharacterVesmar* agent) {
  isAlive = false;
  if (deathEffect.IsSet())
    if (PoolObjects* pool = PoolObjects::Ins()) pool->SpawnObject(deathEffect, transform->Position());
  if (moveAudio) moveAudio->PauseSound();
  if (currentData && !currentData->BaseDieClip.empty()) {
    const auto& clips = currentData->BaseDieClip;
    // The clip count is passed as the upper bound, so the index relies on Range leaving that bound
    // out.
    const AudioClipPtr& clip = clips[Random::Range(0, static_cast<int>(clips.size()))];
    if (AudioManager* audio = AudioManager::Ins())
      if (AudioItem* item = audio->PlaySFX(clip)) {
        item->transform->SetPosition(transform->Position());
        item->Set3DSound(SOUND_3D_DISTANCE);
      }
  }
  if (agent) agent->GetKill(this);
}

void CharacterVesmar::GetKill(CharacterVesmar* /*victim*/) {}

void CharacterVesmar::CollectWeapon(WeaponDataVesmar* data) {
  if (CurrentTeam == TeamNextBot::Hider) EquipWeapon(data, true);
}

bool CharacterVesmar::CollectBooster(BoosterTypeVesmar /*type*/) { return false; }

std::vector<int32_t> CharacterVesmar::HiderWeaponLayers() {
  return {LayerConstantsVesmar::OBSTACLE_LAYER, LayerConstantsVesmar::SEEKER_LAYER, LayerConstantsVesmar::ITEM_LAYER};
}

// A null record keeps the current weapon. The attacker comes from the arm model when there is one,
// otherwise from the full body, and is read only after SetWeapon has run on that model.
void CharacterVesmar::EquipWeapon(WeaponDataVesmar* data, bool setCameraFollow) {
  if (!data) {
    Log::Warning("[CharacterVesmar] EquipWeapon without a weapon record on " + gameObject->name);
    return;
  }
  curWeaponData = data;
  if (currentFullBodyModel) currentFullBodyModel->SetWeapon(data, true, IsPlayer(), nullptr);
  if (currentArmModel) {
    currentArmModel->SetWeapon(data, false, IsPlayer(), nullptr);
    if (setCameraFollow)
      if (auto* cam = CameraControllerVesmar::Ins()) cam->SetCameraFollow(currentArmModel->FpsCFT(), false, false);
    GetWeapon(currentArmModel);
    CharacterModelVesmar* arm = nullptr;
    // The gun holders searched here belong to the match's player, not necessarily to this
    // character.
    if (GameManager* gm = GameManager::Ins())
      if (gm->player) arm = gm->player->characModel;
    if (arm) {
      HunterArmGunHolderInfoVesmar* holder = nullptr;
      for (auto* h : arm->gunModelTypes)
        if (h && h->gunType == data->gunType) {
          holder = h;
          break;
        }
      if (holder) {
        for (auto* h : arm->gunModelTypes)
          if (h) h->gameObject->SetActive(h == holder);
        if (GameObject* gun = holder->FindGun(data->gunName)) {
          // Old gun off before new gun on: when both are the same object, the reverse order would
          // leave it hidden.
          if (holder->currentGunBeingActivate) holder->currentGunBeingActivate->SetActive(false);
          holder->currentGunBeingActivate = gun;
          gun->SetActive(true);
          holder->OnSetMainGun();
        }
      } else {
        // The arms keep showing what they held: better a wrong gun than empty hands.
        Log::Warning("[CharacterVesmar] no gun holder of type \"" + data->gunType + "\" for weapon " + data->ID);
      }
    }
  } else {
    GetWeapon(currentFullBodyModel);
  }
  curBulletNum = data->BulletNum;
  if (attacker) {
    attacker->SetLayer(HiderWeaponLayers());
    attacker->isActiving = true;
  }
}

// CanReload stays false until Reloaded refills the bullets and resumes the attacker, so each
// Reload needs a matching Reloaded.
void CharacterVesmar::Reload() {
  if (attacker) attacker->StopAttack();
  CanReload = false;
}

void CharacterVesmar::Reloaded() {
  if (curWeaponData) curBulletNum = curWeaponData->BulletNum;
  if (attacker) attacker->ResumeAttack();
  CanReload = true;
}

bool CharacterVesmar::IsPlayer() { return false; }

// Called by the attacker when a target is in range; the isAttacking check keeps repeated calls
// from restarting an attack under way.
void CharacterVesmar::OnHitAttackableObject() {
  if (!isLockedAttack && isActiving && isAlive && !isAttacking && !isKnockingBack) StartAttack();
}

void CharacterVesmar::ActiveCollider(bool isActive) {
  if (mainCollider) mainCollider->SetEnabled(isActive);
}

void CharacterVesmar::EquipRandomWeapon(bool isBot) {
#ifdef HIDEOUT_HAS_STORE
  if (DataManagerVesmar* store = DataManagerVesmar::Ins()) EquipWeapon(store->GetRandomWeaponData(isBot), true);
#else
  (void)isBot;
  Log::Warning("[CharacterVesmar] no store to draw a random weapon from");
#endif
}

// Unlike a collected or random weapon, the start weapon leaves the camera's follow target alone.
void CharacterVesmar::SetStartWeapon(WeaponDataVesmar* data) { EquipWeapon(data, false); }

void CharacterVesmar::OnDestroy() { moveAudio = nullptr; }
