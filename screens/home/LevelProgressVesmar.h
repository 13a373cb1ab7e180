#pragma once
// The level-progress strip: the entries of one season of ranks, each a picture and a level label.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/scene.h"
#include "platform/ui.h"

struct LevelSeason;
class ListLevelSeasonVesmar;

class ProgressItemVesmar : public Component {
 public:
  Image* image = nullptr;
  Text* levelText = nullptr;

  // Shows the sprite at its own size and the level label.
  void SetUp(const SpritePtr& sprite, const std::string& level);
};

class LevelProgressVesmar : public Component {
 public:
  Prefab itemTemplate;                     // a ProgressItemVesmar object
  std::vector<ProgressItemVesmar*> spawned;
  std::string seasonsPath = "Data/LevelProgressData";  // the authored seasons
  int32_t currentLevel = 0;

  // Shows the season holding entry `level` (counted over every season in order); a level past
  // the last entry shows nothing new (logged).
  void ShowLevel(int level);
  void ShowSeason(const LevelSeason& season, int level);
  // Development shortcut: P shows currentLevel, then moves it on.
  void Update() override;

  const std::vector<LevelSeason>* Seasons() const;

 private:
  mutable ListLevelSeasonVesmar* seasons = nullptr;
};
