#pragma once
// One mission row (home, pause and lose screens): an icon and a text telling the goal and the
// count so far, in the open or the complete look.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/scene.h"
#include "platform/ui.h"

struct MapMissionDataVesmar;

class HomeMissionControllerVesmar : public Component {
 public:
  Image* missionIcon = nullptr;
  Text* missionText = nullptr;
  std::vector<SpritePtr> missionSprites;  // [0] open, [1] complete
  std::vector<Color> missionTextColors;   // [0] open, [1] complete

  void Setup(const MapMissionDataVesmar& missionData, bool isComplete, int32_t curNum);

  // "Defeat 5 nextbots in one game (2/5)"; empty for a type without a text.
  static std::string MissionText(const MapMissionDataVesmar& missionData, int32_t curNum);
};

class MapDataVesmar;
// Fills rows with the map's missions in order and hides the rows beyond them (home and lose
// screens); a null map hides every row.
void FillMissionRows(const std::vector<HomeMissionControllerVesmar*>& rows, const MapDataVesmar* map);
