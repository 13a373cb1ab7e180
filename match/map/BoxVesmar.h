#pragma once
// A breakable box: any hit breaks it, and it may drop a weapon.
#include <cstdint>

#include "characters/base/IAttackableObjectVesmar.h"
#include "match/vocabulary/Vocabulary.h"
#include "platform/audio.h"
#include "runtime/common/RecylableObject.h"

class BoxVesmar : public RecylableObject, public IAttackableObjectVesmar {
 public:
  static constexpr int DROP_DRAW_RANGE = 100;  // the drop draw is uniform in [0, 100)
  static constexpr int DROP_ABOVE = 30;        // draws above this drop a weapon (69 of 100)

  Prefab breakEffect;        // pooled effect spawned where the box breaks
  AudioClipPtr breakAudio;   // played where the box breaks, 3D
  bool isBroken = false;

  void Awake() override;

  bool CanAttack() override { return true; }
  bool IsSlowDownWhenAttack() override { return false; }
  // The box's object identity.
  int32_t GetID() override { return id; }
  // Breaks the box once: effect, sound, and with odds 69/100 a weapon pick-up where it stood.
  void BeAttacked(CharacterVesmar* agent, int32_t damage, AttackTypeVesmar type) override;

  // The weapon pick-up the last break dropped; null when it dropped none.
  class CollectableWeaponVesmar* DroppedWeapon() const { return dropped; }

 private:
  int32_t id = 0;
  CollectableWeaponVesmar* dropped = nullptr;
};
