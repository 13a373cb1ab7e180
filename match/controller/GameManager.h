#pragma once
// Scene singleton through which models and weapon holders find the player.
#include "runtime/common/Singleton.h"

class PlayerVesmar;

class GameManager : public Singleton<GameManager> {
 public:
  PlayerVesmar* player = nullptr;  // authored
};
