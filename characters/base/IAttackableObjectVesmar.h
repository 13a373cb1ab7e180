#pragma once
// Anything a weapon can hit: characters and the map's breakable box.
#include <cstdint>

#include "match/vocabulary/Vocabulary.h"

class CharacterVesmar;

class IAttackableObjectVesmar {
 public:
  virtual ~IAttackableObjectVesmar() = default;

  // Identity used as the key in an attacker's set of caught targets.
  virtual int32_t GetID() = 0;
  // For a character: whether it is the last of its team. Nothing asks it.
  virtual bool IsSlowDownWhenAttack() = 0;
  // Whether a hit may be aimed at it now.
  virtual bool CanAttack() = 0;
  // Delivers a hit; `agent` is the attacking character and may be null.
  virtual void BeAttacked(CharacterVesmar* agent, int32_t damage, AttackTypeVesmar type) = 0;

  // A fresh identity, unique in the process; implementers take one when they are created so
  // characters and boxes never share a key.
  static int32_t NewInstanceId();
};
