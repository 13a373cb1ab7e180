#pragma once
// The character the user controls, in first person, on either team: role set-up, the delayed
// start while the camera flies in, thumb input for moving, looking and shooting, jump and
// jetpack with refill, healing, boosters, magazine and reload with extra bullets, invisibility,
// death and revive, kill counting for the daily quests, and class-wide events for the in-match
// screen.
#include <cstdint>

#include "characters/base/CharacterVesmar.h"
#include "match/input/ActionEvent.h"
#include "match/vocabulary/Vocabulary.h"
#include "platform/math.h"
#include "platform/sequence.h"

class CharacterController;
class CharacterAnimationControllerVesmar;
class CharacterDataVesmar;
class CharacterModelVesmar;
class DailyQuestDataVesmar;
class ModelRendererVesmar;
class PetVesmar;
class PlayerMoverVesmar;
class PlayerRotatorVesmar;
class SandboxSpawnTargetVesmar;
class WeaponDataVesmar;

class PlayerVesmar : public CharacterVesmar {
 public:
  // --- class-wide events for the in-match screen ---
  static inline ActionEvent<BoosterTypeVesmar> OnSkillCollect;  // booster collected / revive invisibility
  static inline ActionEvent<float, float> OnHPChange;           // current, total
  static inline ActionEvent<int32_t, int32_t> OnBulletChange;   // shots left, magazine size
  static inline ActionEvent<float> OnReload;                    // reload started: its seconds
  static inline ActionEvent<> StopReload;                       // reload cancelled by a pick-up
  static inline ActionEvent<TeamNextBot, WeaponDataVesmar*> OnWeaponChange;
  static inline ActionEvent<int32_t> TurnOnHint;                // 1: idle hint; 0: after a reload
  static inline ActionEvent<float> UpdateJumpButton;            // jetpack fuel, 0..1

  // Seconds without attacking before the idle hint.
  static constexpr float HINT_SECONDS = 20;
  // Seconds stuck at one height in the air before the player is taken as landed.
  static constexpr float STUCK_LAND_SECONDS = 4;
  // Seconds grounded while still flagged as jumping before a silent landing.
  static constexpr float GROUNDED_LAND_SECONDS = 1.5f;
  // Audio manager sound effects.
  static constexpr int32_t SFX_JUMP = 5;
  static constexpr int32_t SFX_HURT = 6;
  static constexpr int32_t SFX_LAND = 7;

  // --- fields, in order ---
  Transform* winCFT = nullptr;                     // authored; unused
  GameObject* armParent = nullptr;                 // holds the first-person arm model
  GameObject* fullBodyParent = nullptr;            // holds the full-body model
  CharacterDataVesmar* hunterModelData = nullptr;  // the human body of a Hider (authored)
  WeaponDataVesmar* rangedWeaponData = nullptr;    // weapon of the development shortcut (authored)
  PetVesmar* pet = nullptr;                        // authored; unused
  uint32_t groundCheckMask = 0;                    // authored; unused
  float groundCheckDistance = 0;                   // authored; unused
  bool useKeyboard = false;                        // development: joystick movement not subscribed
  DailyQuestDataVesmar* killHiderQuest = nullptr;  // credited per Hider killed (authored)
  DailyQuestDataVesmar* killSeekerQuest = nullptr; // credited per Seeker killed (authored)
  CharacterController* characterController = nullptr;
  SandboxSpawnTargetVesmar* sandboxTargetController = nullptr;
  CharacterAnimationControllerVesmar* fullBodyAnimationControl = nullptr;
  ModelRendererVesmar* weaponRenderer = nullptr;   // optional, made invisible with the player
  SequenceHandle healIE = 0;
  bool isOnGround = false;
  float preY = 0;
  float noMoveTime = 0;
  bool isSlowDownAttack = false;
  bool isMoving = false;
  float timeToShowHint = 0;
  float timeOnGround = 0;
  int32_t numBulletAdds = 0;
  CharacterModelVesmar* characModel = nullptr;     // the arm model whose gun holders switch
  bool isHoldJump = false;
  float jetpackTime = ConstantsVesmar::JETPACK_TIME;

  PlayerMoverVesmar* Mover() const { return mover; }
  PlayerRotatorVesmar* Rotator() const { return rotator; }

  // --- properties ---
  bool IsAlly() const override { return true; }
  bool IsPlayer() override { return true; }
  // CurrentData.PlayerHPMultiply x CurrentData.HP, truncated.
  int32_t TotalHealth() const;
  // Only a Hider picks up weapons.
  bool CanCollectWeapon() const;
  // The camera controller's blend time less 0.2 s.
  float timeChangeCamera() const;

  // --- lifecycle ---
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // --- roles and set-up (match controller) ---
  // The monster of `characterData`, striking bare-handed at hiders, obstacles and items.
  void SetSeekerRole(CharacterDataVesmar* characterData);
  // The human body of hunterModelData holding weapon `data`.
  void SetHiderRole(WeaponDataVesmar* data);
  // Record, full health, new full-body and arm models, a full jetpack.
  void SetData(CharacterDataVesmar* data, bool canOpenDoor, bool isMainAvatar) override;
  // Placed at the start point, out of play, models hidden, body off.
  void ResetAllState(Vector3 startPosition, Vector3 startRotate) override;
  // Camera fly-in to the arms' anchor, then play once the blend is nearly over.
  void StartPlay() override;
  // Weapon live, healing on; a Seeker player becomes active.
  void SetShooterMode();
  // Sandbox placing: weapon holstered, visible.
  void SetSandboxMode();
  // Sandbox: seekers are being placed (the pointer is on, the weapon holstered).
  bool IsPlacingSeekers() const { return isPlacingSeekers; }
  // (Re)starts the heal: every second HealNum more, up to TotalHealth.
  void StartHeal();

  // --- input handlers ---
  // Joystick direction: walking, footsteps and Run/Idle.
  void OnChangeMovementInput(Vector2 deltaPosition);
  // Look drag: the rotator's input in force.
  void OnChangeRotationInput(Vector2 deltaPosition);
  // Fire button: the gun fires while it is held.
  void OnShotButton(bool isClick);
  // Settings screen closed: the rotator reads the stored sensitivity again.
  void UpdateSensitivity();

  // --- jump and jetpack ---
  // Jump button down: a jump from the ground; held with fuel, the jetpack after 0.1 s.
  void Jump();
  // Jump button up: the jetpack stops.
  void EndClickJump();
  // The body lost the ground without jumping: footsteps stop.
  void OnFall();

  // --- attack, reload, weapons, boosters ---
  void StartAttack() override;
  void OnAttackEvent() override;
  void OnEndAttackEvent() override;
  void Reload() override;
  void Reloaded() override;
  // Extra magazine size, shown at once, loaded at the next reload.
  void AddExtraBullet(int32_t addNum);
  void ResetExtraBullet();
  void EquipWeapon(WeaponDataVesmar* data, bool setCameraFollow) override;
  // A Hider equips it; a running reload is cancelled.
  void CollectWeapon(WeaponDataVesmar* data) override;
  // Invisible or speed take effect; every booster is announced and taken.
  bool CollectBooster(BoosterTypeVesmar type) override;
  // Speed factor 1.5 while on.
  void SetBoosterSpeed(bool isOn);
  // Invisible: cannot be hit or targeted; the arms turn see-through.
  void SetVisible(bool visible);

  // --- damage, death, end of match ---
  void BeAttacked(CharacterVesmar* agent, int32_t damage, AttackTypeVesmar type) override;
  void UpdateHP(float curHP) override;
  // Out of play; the killer shows its face; the match ends for the other team.
  void BeKilled(CharacterVesmar* agent) override;
  // Credits the kill quest of the victim's team.
  void GetKill(CharacterVesmar* victim) override;
  // Back in play where it fell, at full health and invisible.
  void Revive() override;
  // Out of play; slow motion for a second when the last opponent fell to the player.
  void Win() override;
  // Out of play, movement and look input released.
  void Lose() override;
  void OnPause() override;
  void OnUnPause() override;

 private:
  void CheckGround(float dt);
  void Land(bool withSound);
  void AnimateMoveOrIdle();
  void SpawnFullBodyModel();
  void SpawnArmModel(bool isMainAvatar);
  // A Hider's gun (not a melee weapon, not a monster's hands).
  bool HasMagazine() const;
  // R on the keyboard: a reload when the magazine is not full.
  void OnReloadButton();
  // Times a reload when no in-match screen does.
  Sequence SelfTimedReload(float seconds);
  void StopInput();
  Sequence StartPlaySequence();
  Sequence HealSequence();
  Sequence JetpackSequence();
  Sequence RefillSequence();

  PlayerMoverVesmar* mover = nullptr;
  PlayerRotatorVesmar* rotator = nullptr;
  SequenceHandle jetpackIE = 0;
  SequenceHandle refillIE = 0;
  SequenceHandle startPlayIE = 0;
  SequenceHandle reloadIE = 0;
  bool isPlacingSeekers = false;  // sandbox: between SetSandboxMode and SetShooterMode
  uint64_t moveSub = 0, lookSub = 0, shotSub = 0, jumpSub = 0, reloadSub = 0;
};
