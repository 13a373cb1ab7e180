#pragma once
// The pooled look of a pet, with the animation triggers "Idle" and "Run".
#include "match/vocabulary/Vocabulary.h"
#include "runtime/common/RecylableObject.h"

class Animator;

class PetModelVesmar : public RecylableObject {
 public:
  Animator* animator = nullptr;

  void Awake() override;
  void SetAnimation(PetStateVesmar state);
};
