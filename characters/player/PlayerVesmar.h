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
  bool CanCollectWeapon() const;
  // The camera controller's blend time less 0.2 s.
  float timeChangeCamera() const;

  // --- lifecycle ---
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // --- roles and set-up (match controller) ---
  void SetSeekerRole(CharacterDataVesmar* characterData);
  void SetHiderRole(WeaponDataVesmar* data);
  void SetData(CharacterDataVesmar* data, bool canOpenDoor, bool isMainAvatar) override;
  void ResetAllState(Vector3 startPosition, Vector3 startRotate) override;
  void StartPlay() override;
  void SetShooterMode();
  void SetSandboxMode();
  void StartHeal();

  // --- input handlers ---
  void OnChangeMovementInput(Vector2 deltaPosition);
  void OnChangeRotationInput(Vector2 deltaPosition);
  void OnShotButton(bool isClick);
  // Settings screen closed: the rotator reads the stored sensitivity again.
  void UpdateSensitivity();

  // --- jump and jetpack ---
  void Jump();
  void EndClickJump();
  void OnFall();

  // --- attack, reload, weapons, boosters ---
  void StartAttack() override;
  void OnAttackEvent() override;
  void OnEndAttackEvent() override;
  void Reload() override;
  void Reloaded() override;
  void AddExtraBullet(int32_t addNum);
  void ResetExtraBullet();
  void EquipWeapon(WeaponDataVesmar* data, bool setCameraFollow) override;
  void CollectWeapon(WeaponDataVesmar* data) override;
  bool CollectBooster(BoosterTypeVesmar type) override;
  void SetBoosterSpeed(bool isOn);
  void SetVisible(bool visible);

  // --- damage, death, end of match ---
  void BeAttacked(CharacterVesmar* agent, int32_t damage, AttackTypeVesmar type) override;
  void UpdateHP(float curHP) override;
  void BeKilled(CharacterVesmar* agent) override;
  void GetKill(CharacterVesmar* victim) override;
  void Revive() override;
  void Win() override;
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
