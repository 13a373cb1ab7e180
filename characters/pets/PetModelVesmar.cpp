/*
 * Turns a pet's state into an animator trigger of the same name, using the authored animator or
 * else the first one found among the children; without one, SetAnimation does nothing.
 */
#include "characters/pets/PetModelVesmar.h"

#include "platform/animation.h"
#include "platform/component_registry.h"

HIDEOUT_COMPONENT(PetModelVesmar) {
  RecylableObject::RegisterFields(type);
  type.Field("animator", &PetModelVesmar::animator);
}

void PetModelVesmar::Awake() {
  if (!animator) animator = GetComponentInChildren<Animator>(true);
}

void PetModelVesmar::SetAnimation(PetStateVesmar state) {
  if (!animator) return;
  switch (state) {
    case PetStateVesmar::Idle: animator->SetTrigger(Animator::StringToHash("Idle")); break;
    case PetStateVesmar::Run: animator->SetTrigger(Animator::StringToHash("Run")); break;
  }
}
