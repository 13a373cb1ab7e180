#pragma once
#include <cstdint>

// A plain health and damage pair; nothing reads it.
struct CharacterStatsVesmar {
  int32_t CurrentHealth = 0;
  int32_t Damage = 0;
};
