#pragma once
// The computer-driven character: a per-frame decision (see the opponent, engage, else wander)
// built from overridable hooks, timed random wandering over the navigation mesh, movement-driven
// animation and footsteps, a health bar and mini-map icon, death with a delayed recycle, and the
// knock-back stop.
#include "characters/base/CharacterVesmar.h"
#include "platform/audio.h"
#include "platform/math.h"

class BotMoverVesmar;
class HealthBarVesmar;
class RagDollVesmar;
class MinimapIcon;

class BotVesmar : public CharacterVesmar {
 public:
  // After a hit on the player the bot wanders at least this long before it engages again.
  static constexpr float AFTER_ATTACK_WANDER_SECONDS = 1.5f;
  // A dead bot keeps its body this long (real seconds) before it returns to the pool.
  static constexpr float BODY_SECONDS = 5.0f;
  // Push of a rag doll at death.
  static inline const Vector3 RAG_DOLL_IMPULSE{0.0f, 10.0f, -10.0f};

  bool drawGizmos = false;
  Color gizmosColor{1, 1, 1, 1};
  float rangeToSeeNearestOpponent = 2;       // metres; each bot type sets its own on reset
  float minTimeDelayChangeDestination = 2;   // seconds (authored)
  float maxTimeDelayChangeDestination = 5;   // seconds (authored)
  HealthBarVesmar* healthBar = nullptr;
  MinimapIcon* miniMapIcon = nullptr;
  int32_t level = 0;
  float nextTimeChangeDest = 0;              // game time of the next random destination
  int32_t numAttack = 0;                     // hits on the player in this engagement
  float timeRandomMoveAfterAttack = 0;       // after-attack wandering time so far
  bool isPause = false;
  RagDollVesmar* ragDoll = nullptr;
  bool isOverrideTargetPlayer = false;       // the roster forces this bot to hunt the player

  BotMoverVesmar* Mover() const { return mover; }
  // The current full-body model's face anchor; null without a model.
  Transform* FaceCFT() const;

  // --- lifecycle ---
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // --- CharacterVesmar overrides ---
  void SetData(CharacterDataVesmar* data, bool canOpenDoor, bool isMainAvatar) override;
  void ResetAllState(Vector3 startPosition, Vector3 startRotate) override;
  void StartPlay() override;
  void Win() override;
  void BeKilled(CharacterVesmar* agent) override;
  void KnockBack(CharacterVesmar* agent) override;
  void Revive() override;
  void GetAnimationController(Component* comp) override;
  void UpdateHP(float curHP) override;
  void Recyle() override;

  // --- hooks, in slot order ---
  // Shows or hides the through-wall view of the model (the match's scan event).
  virtual void TurnOnOffScan(bool isVisible);
  // The mover stopped: Idle, footsteps paused.
  virtual void OnStopMove();
  // The mover started: Run, footsteps on.
  virtual void OnStartMove();
  // The nearest opponent is set and strictly nearer than rangeToSeeNearestOpponent.
  virtual bool CanSeeNearestOpponent();
  // Called each frame while the opponent is seen (spelled so).
  virtual void OnNearesOpponentInRange();
  // Timed wandering: a new random destination once nextTimeChangeDest has passed.
  virtual void RandomMove();
  // Destination = own position.
  virtual void StopMove();
  // Postpones the next random destination by a random delay in [min, max].
  virtual void OnChangeDestination();
  // Collision shape off, navigation agent off.
  virtual void StopPlay();
  // This bot killed the player: the camera looks at its face, it plays Found and stops.
  virtual void OnCatchPlayer();

  // --- queries and commands ---
  void SetOverrideTargetPlayer(bool value) { isOverrideTargetPlayer = value; }
  bool GetOverrideTargetPlayer() const { return isOverrideTargetPlayer; }
  // The nearest opponent is the player and can be seen.
  bool IsTargetingPlayer();
  // Replaces the full-body model with a fresh copy of the current record's template.
  void RespawnCurrentFullBodyModel();
  // Shows the health bar in the team's colours.
  void ResetHealth();
  // The per-frame decision.
  void MakeDecision();

  static void RegisterFields(class ComponentType& type);

 protected:
  // Whether the opponent counts as gone (null, invisible or dead).
  static bool IsGone(const CharacterVesmar* c);
  void SetAnimation(CharacterAnimStateVesmar state);
  // Mini-map icon: colour (shown again), and gone now (`immediately`) or greyed until recycled.
  void SetIconColor(const Color& colour);
  void DestroyIcon(bool immediately);
  // The match's player, or null outside a match.
  static CharacterVesmar* Player();
  // The player's team (Hider when there is no player).
  static TeamNextBot PlayerTeam();
  // The nearest opponent is the player.
  bool NearestIsPlayer() const;
  // Plays a one-shot clip at the bot's position, 3D over SOUND_3D_DISTANCE.
  void PlayClipHere(const AudioClipPtr& clip);

 private:
  BotMoverVesmar* mover = nullptr;
  uint64_t scanSubscription = 0;
  int deathRun = 0;  // tells the pending recycle of one death from a later one
};
