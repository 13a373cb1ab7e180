#pragma once
// A designer's look at a map as it plays: the map scene with its boosters and weapons on their
// points, mission objects placed and its first door swung open, rendered in a window and saved as
// a picture.
#include <optional>
#include <string>

#include "platform/math.h"

struct MapPreviewOptions {
  std::string scene;                 // "House.json"
  std::string out = "map.png";
  int width = 1280, height = 720;
  int frames = 90;                   // frames stepped (1/60 s each) before the picture
  std::optional<Vector3> eye, look;  // the camera; the map's overview point when unset
  std::string mission = "Templates/Missions/CollectMission";
  int missionObjects = -1;          // every mission point when negative
};

// 0 when the picture was saved; otherwise a line on standard error and 1.
int RunMapPreview(const MapPreviewOptions& options);
