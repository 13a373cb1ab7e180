#pragma once
#include <string>

// Mini-map pictures of a character (texture paths below resources/).
struct CharacterMinimapSettingsNextBot {
  std::string AllyMinimapSprite;
  std::string EnemyMinimapSprite;
  std::string DeadMinimapSprite;
};
