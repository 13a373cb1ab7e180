#pragma once
// A match objective for the Hider role.
#include <cstdint>

#include "match/vocabulary/Vocabulary.h"
#include "platform/scene.h"
#include "progression/data/DataAsset.h"

class MissionDataVesmar : public DataAsset {
 public:
  MissionTypeVesmar MissionType = MissionTypeVesmar::KillAll;
  Prefab MissionTemplate;             // mission controller spawned for collect/place objectives
  int32_t NumNeedToClearMission = 0;  // count needed to clear it
};
