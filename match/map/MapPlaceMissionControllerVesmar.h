#pragma once
#include "match/map/MapMissionControllerVesmar.h"

// A place to put an object: empty while open, the object appears when touched.
class MapPlaceMissionControllerVesmar : public MapMissionControllerVesmar {
 public:
  void OnSpawn() override;
  void OnMissionProgress() override;
};
