#pragma once
// A breakable box: any hit breaks it, and it may drop a weapon.
#include <cstdint>
#include <string>

#include "match/vocabulary/Vocabulary.h"
#include "runtime/common/RecylableObject.h"

class CharacterVesmar;

class BoxVesmar : public RecylableObject {
 public:
  static constexpr int DROP_DRAW_RANGE = 100;  // the drop draw is uniform in [0, 100)
  static constexpr int DROP_ABOVE = 30;        // draws above this drop a weapon (69 of 100)
  static constexpr float BREAK_SOUND_RANGE = 30;

  Prefab breakEffect;       // pooled effect spawned where the box breaks
  std::string breakAudio;   // clip path ("Audio/Sfx/box_break")
  bool isBroken = false;

  bool CanAttack() const { return true; }
  bool IsSlowDownWhenAttack() const { return false; }
  // The box's object identity.
  int32_t GetID() const;
  // Breaks the box once: effect, sound, and with odds 69/100 a weapon pick-up where it stood.
  void BeAttacked(CharacterVesmar* agent, int32_t damage, AttackTypeVesmar type);
};
