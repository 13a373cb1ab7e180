#pragma once
// The home screen's level-progress strip: pictures and labels, grouped in seasons.
#include <string>
#include <vector>

#include "platform/image.h"
#include "progression/data/DataAsset.h"

class ProgressAvatarVesmar : public DataAsset {
 public:
  ImagePtr Avatar;            // shown on the strip
  ImagePtr HightlightAvatar;  // no screen reads it
};

struct ProgressData {
  ProgressAvatarVesmar* Avatar = nullptr;
  std::string Level;  // label
};

struct LevelSeason {
  std::vector<ProgressData> Progresses;
};

// The strip's authored seasons as one data asset ("Data/LevelProgressData").
class ListLevelSeasonVesmar : public DataAsset {
 public:
  std::vector<LevelSeason> Seasons;
};
