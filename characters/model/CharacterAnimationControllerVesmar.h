#pragma once
// The game's side of a character's animation state machine: states and attack variants in,
// the attack effect out on each hit.
#include <cstdint>
#include <string>

#include "match/vocabulary/Vocabulary.h"
#include "platform/scene.h"

class Animator;
class AnimationEventTriggerVesmar;
class ParticleSystem;

class CharacterAnimationControllerVesmar : public Component {
 public:
  int32_t totalAttackCount = 3;              // attack variants
  ParticleSystem* attackEffect = nullptr;     // played on each attack hit; may be absent
  Animator* animator = nullptr;               // on the same object
  AnimationEventTriggerVesmar* eventTrigger = nullptr;  // on the same object
  CharacterAnimStateVesmar currentState = CharacterAnimStateVesmar::Idle;
  int32_t stateKeyHash = 0;
  int32_t attackTypeKeyHash = 0;
  int32_t onChangeStateKeyHas = 0;

  void Awake() override;
  // Registers the controller's own "EndAttack" and "Attack" handlers.
  void AddEvent();
  // Replaces the animation set ("Animations/Pistol"); an empty path keeps the current one.
  void SetAnimatorController(const std::string& animatorController);
  void ChangeAnimation(CharacterAnimStateVesmar state);
  // A random attack variant, then the Attack state.
  void Attack();
  void OnEndAttack();
  void OnAttack();
};
