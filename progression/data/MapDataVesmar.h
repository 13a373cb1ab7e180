#pragma once
// One playable map: its scene, home-screen picture, unlock rule, bot counts and missions.
#include <cstdint>
#include <string>
#include <vector>

#include "match/vocabulary/Vocabulary.h"
#include "platform/image.h"
#include "progression/data/DataAsset.h"
#include "progression/data/MapMissionDataVesmar.h"

class CharacterDataVesmar;

class MapDataVesmar : public DataAsset {
 public:
  std::string ID;                                         // unique map name; forms its keys
  GameplayModeNextbot PlayMode = GameplayModeNextbot::Normal;
  bool IsNew = false;                                     // new-map badge while unlocked and never started
  int32_t SceneId = 0;                                    // build index of its scene
  ImagePtr MinimapImage;                                  // picture handed to the mini-map
  ImagePtr HomeIcon;                                      // picture on its home-screen button
  int32_t CoinUnlockPrice = 0;                            // completed missions (all maps) that unlock it
  bool DefaultUnlock = false;                             // unlocked from the first run
  int32_t NumOfAlly = 0;                                  // Hider bots (player Hider) / Seeker bots (player Seeker)
  int32_t NumOfEnemy = 0;                                 // Seeker bots (player Hider) / Hider bots (player Seeker)
  int32_t AllyOpenDoorChance = 0;                         // a bot opens doors when Random.Value() < this
  int32_t EnemyOpenDoorChance = 0;
  std::vector<MapMissionDataVesmar> Missions;             // display order; index = mission index
  // The seeker boss of this map's Hider matches; null for none. Not one of the seekers, so it
  // never comes up as an ordinary one.
  CharacterDataVesmar* BossData = nullptr;
};
