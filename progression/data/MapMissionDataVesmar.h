#pragma once
// One mission of a map (a plain record); its position in the map's list is its mission index.
#include <cstdint>

#include "match/vocabulary/Vocabulary.h"

struct MapMissionDataVesmar {
  MapMissionTypeVesmar TypeMission = MapMissionTypeVesmar::Kill;
  CountTypeVesmar TypeCount = CountTypeVesmar::Multi;  // Once: reached within one match, cleared at each start
  int32_t NumNeed = 0;                                 // count to reach
};
