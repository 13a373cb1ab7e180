#pragma once
#include "match/map/MapMissionControllerVesmar.h"

// An object to collect: shown while open, taken (hidden) when touched.
class MapCollectMissionControllerVesmar : public MapMissionControllerVesmar {
 public:
  void OnSpawn() override;
  void OnMissionProgress() override;
};
