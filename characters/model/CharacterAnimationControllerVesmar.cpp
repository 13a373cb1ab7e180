/*
 * Turns character states into animator parameters and plays an effect when a clip reports a hit.
 * Awake finds the animator and event trigger and prepares the parameter hashes, so it must run
 * before a state is changed; AddEvent then connects the clip events.
 */
#include "characters/model/CharacterAnimationControllerVesmar.h"

#include "characters/model/AnimationEventTriggerVesmar.h"
#include "characters/model/CharacterAnimationKeyVesmar.h"
#include "platform/animation.h"
#include "platform/component_registry.h"
#include "platform/random.h"
#include "platform/render_components.h"

HIDEOUT_COMPONENT(CharacterAnimationControllerVesmar) {
  type.Field("totalAttackCount", &CharacterAnimationControllerVesmar::totalAttackCount);
  type.Field("attackEffect", &CharacterAnimationControllerVesmar::attackEffect);
}

void CharacterAnimationControllerVesmar::Awake() {
  if (!animator) animator = GetComponent<Animator>();
  if (!eventTrigger) eventTrigger = GetComponent<AnimationEventTriggerVesmar>();
  stateKeyHash = Animator::StringToHash(CharacterAnimationKeyVesmar::StateType);
  attackTypeKeyHash = Animator::StringToHash(CharacterAnimationKeyVesmar::AttackType);
  onChangeStateKeyHas = Animator::StringToHash(CharacterAnimationKeyVesmar::OnChangeState);
}

// RegisterEvent appends, so calling this twice without clearing the trigger in between would play
// the attack effect twice per hit.
void CharacterAnimationControllerVesmar::AddEvent() {
  if (!eventTrigger) return;
  eventTrigger->RegisterEvent("EndAttack", [this] { OnEndAttack(); });
  eventTrigger->RegisterEvent("Attack", [this] { OnAttack(); });
}

void CharacterAnimationControllerVesmar::SetAnimatorController(const std::string& animatorController) {
  if (animator && !animatorController.empty()) animator->SetAnimationSet(animatorController);
}

void CharacterAnimationControllerVesmar::ChangeAnimation(CharacterAnimStateVesmar state) {
  // Recorded even without an animator, so currentState is the last state asked for, not proof that
  // it is playing.
  currentState = state;
  if (!animator) return;
  // The integer is written before the trigger fires, so the transition it starts already sees the
  // new state.
  animator->SetInteger(stateKeyHash, static_cast<int>(state));
  animator->SetTrigger(onChangeStateKeyHas);
}

void CharacterAnimationControllerVesmar::Attack() {
  // The variant must be in place before ChangeAnimation fires the trigger, or the transition could
  // read the one left from the previous attack.
  if (animator) animator->SetInteger(attackTypeKeyHash, Random::Range(0, totalAttackCount));
  ChangeAnimation(CharacterAnimStateVesmar::Attack);
}

void CharacterAnimationControllerVesmar::OnEndAttack() {}

void CharacterAnimationControllerVesmar::OnAttack() {
  if (attackEffect) attackEffect->Play();
}
