#pragma once
// The shared fighter of a match: the player and every bot derive from it. It holds team, health,
// weapon and magazine, runs the attack cycle on animation events, takes hits and dies.
//
// Knock-back and stun (no weapon issues them; they replace death on a hit that empties the
// health): the base gives both a reaction that subclasses may extend or replace.
//   KnockBack: the character is thrown KNOCK_BACK_DISTANCE metres straight away from the attacker
//     over KNOCK_BACK_TIME seconds and cannot act meanwhile; its attack is interrupted.
//   GetStun: the character stays where it is, cannot act and its attacker is off for STUN_TIME
//     seconds; then it carries on.
// In both cases the health stays at 0, so the next hit of a killing weapon ends it.
#include <cstdint>
#include <vector>

#include "characters/base/CharacterMinimapSettingsNextBot.h"
#include "characters/base/IAttackableObjectVesmar.h"
#include "match/vocabulary/Vocabulary.h"
#include "platform/math.h"
#include "runtime/common/RecylableObject.h"

class AudioItem;
class AnimationEventTriggerVesmar;
class CharacterAnimationControllerVesmar;
class CharacterAttackerVesmar;
class CharacterDataVesmar;
class CharacterFullBodyModelVesmar;
class CharacterModelVesmar;
class Collider;
class ComponentType;
class WeaponDataVesmar;

class CharacterVesmar : public RecylableObject, public IAttackableObjectVesmar {
 public:
  static constexpr float KNOCK_BACK_DISTANCE = 3.0f;
  static constexpr float KNOCK_BACK_TIME = 0.35f;
  static constexpr float STUN_TIME = 2.0f;
  static constexpr float SOUND_3D_DISTANCE = 30.0f;

  // --- Fields
  Prefab killedEffect;                             // hit effect spawned on every hit taken
  Prefab deathEffect;                              // burst spawned where the character falls (optional)
  CharacterMinimapSettingsNextBot minimapSettings;  // mini-map pictures (authored)
  int32_t curHP = 0;
  int32_t baseDamage = 0;                          // copy of CurrentData's BaseDamage
  int32_t curBulletNum = 0;                        // shots left in the magazine
  bool isAttacking = false;                        // between StartAttack and "EndAttack"
  bool isLockedAttack = false;                     // attacks may not start
  bool isActiving = false;                         // takes part in play
  bool isKnockingBack = false;                     // knocked back or stunned
  AudioItem* moveAudio = nullptr;                  // looping footsteps, kept for life
  CharacterFullBodyModelVesmar* currentFullBodyModel = nullptr;
  CharacterModelVesmar* currentArmModel = nullptr;  // the player's only
  Collider* mainCollider = nullptr;                 // found on the object when created
  CharacterAttackerVesmar* attacker = nullptr;      // of the current weapon or model
  WeaponDataVesmar* curWeaponData = nullptr;

  bool IsLastCharacterInTeam = false;  // set by the roster
  bool IsVisible = true;               // can be seen, targeted and hurt
  bool CanReload = true;               // false while a reload runs
  bool CanOpenDoor = false;
  TeamNextBot CurrentTeam = TeamNextBot::Hider;
  CharacterVesmar* NearestOpponent = nullptr;
  CharacterAnimationControllerVesmar* MainAnimationController = nullptr;
  AnimationEventTriggerVesmar* AnimationEventTrigger = nullptr;

  // Written by the class itself only.
  int32_t CreateIndex() const { return createIndex; }
  bool IsAlive() const { return isAlive; }
  CharacterDataVesmar* CurrentData() const { return currentData; }

  // Active, alive, not attacking and not knocked back.
  bool CanActing() const { return isActiving && isAlive && !isAttacking && !isKnockingBack; }

  // --- Virtual operations, in slot order
  int32_t GetID() override;
  bool IsSlowDownWhenAttack() override;
  bool CanAttack() override;
  // On the player's side.
  virtual bool IsAlly() const = 0;
  void Awake() override;
  // Takes the record, its health and footsteps; isMainAvatar serves overrides only.
  virtual void SetData(CharacterDataVesmar* data, bool canOpenDoor, bool isMainAvatar);
  // Clears the state flags; overrides apply the placement.
  virtual void ResetAllState(Vector3 startPosition, Vector3 startRotate);
  virtual void StartPlay();
  // Starts the attack animation (a random variant).
  virtual void StartAttack();
  // "Attack" animation event: the hit itself, then one shot spent.
  virtual void OnAttackEvent();
  // "EndAttack" animation event.
  virtual void OnEndAttackEvent();
  // Reset in place and play again.
  virtual void Revive();
  virtual void SetCreateIndex(int32_t createIndex);
  // Binds the current attacker of the model on comp's object to this character.
  virtual void GetWeapon(Component* comp);
  // Finds the animation controller and event trigger on comp (else in its children).
  virtual void GetAnimationController(Component* comp);
  // Binds "Attack" and "EndAttack" to this character, ahead of the controller's own handlers.
  virtual void RegisterAnimationEvents(AnimationEventTriggerVesmar* animationEventTrigger);
  virtual void SetNearestOpponent(CharacterVesmar* target);
  virtual void Win();
  virtual void Lose();
  // Damage intake: ignored while invisible or dead; the outcome on empty health follows type.
  void BeAttacked(CharacterVesmar* agent, int32_t damage, AttackTypeVesmar type) override;
  // Health read-out (after every hit taken).
  virtual void UpdateHP(float curHP) = 0;
  virtual void KnockBack(CharacterVesmar* agent);
  virtual void GetStun(CharacterVesmar* agent);
  // Death: silent footsteps, a death cry, the kill credited to agent.
  virtual void BeKilled(CharacterVesmar* agent);
  // This character killed victim.
  virtual void GetKill(CharacterVesmar* victim);
  // Hiders equip a collected weapon; Seekers ignore it.
  virtual void CollectWeapon(WeaponDataVesmar* data);
  // Whether the booster was taken (the base takes none).
  virtual bool CollectBooster(BoosterTypeVesmar type);
  virtual void EquipWeapon(WeaponDataVesmar* data, bool setCameraFollow);
  virtual void Reload();
  virtual void Reloaded();
  virtual bool IsPlayer();
  virtual void OnPause() = 0;
  virtual void OnUnPause() = 0;

  // --- Non-virtual operations
  // The attacker saw a target: start an attack when free to.
  void OnHitAttackableObject();
  void ActiveCollider(bool isActive);
  void StopPlay();
  void SpawnFootStepAudio();
  void EquipRandomWeapon(bool isBot);
  void SetStartWeapon(WeaponDataVesmar* data);

  void OnDestroy() override;

  // Adds the authored fields to a derived type's registration.
  static void RegisterFields(ComponentType& type);

 protected:
  // The layers a Hider's weapon sees, in order: obstacles, seekers, items.
  static std::vector<int32_t> HiderWeaponLayers();
  // Ends a knock-back or stun started by the base (cancelled by ResetAllState).
  void EndKnockBack();

  int32_t createIndex = 0;
  bool isAlive = true;
  CharacterDataVesmar* currentData = nullptr;

 private:
  int32_t instanceId = 0;
  int knockBackRun = 0;  // tells a pending knock-back end apart from one superseded since
};
