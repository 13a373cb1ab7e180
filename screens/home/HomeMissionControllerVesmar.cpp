/*
 * Turns mission data into what a row displays. FillMissionRows walks the rows by index, asks the
 * store whether each mission is complete and how far its count has come, and hands both to Setup,
 * which picks the icon and colour and takes its sentence from MissionText. The row index is also
 * the mission id passed to the store, so a row, its place in the map's mission list and its stored
 * progress belong together.
 */
#include "screens/home/HomeMissionControllerVesmar.h"

#include "platform/component_registry.h"
#include "progression/data/MapDataVesmar.h"
#include "progression/store/DataManagerVesmar.h"

HIDEOUT_COMPONENT(HomeMissionControllerVesmar) {
  type.Field("missionIcon", &HomeMissionControllerVesmar::missionIcon);
  type.Field("missionText", &HomeMissionControllerVesmar::missionText);
  type.Field("missionSprites", &HomeMissionControllerVesmar::missionSprites);
  type.Field("missionTextColors", &HomeMissionControllerVesmar::missionTextColors);
}

std::string HomeMissionControllerVesmar::MissionText(const MapMissionDataVesmar& m, int32_t curNum) {
  // Any TypeCount other than Once gets the "total" wording.
  const bool once = m.TypeCount == CountTypeVesmar::Once;
  const char* prefix = nullptr;
  const char* middle = nullptr;
  switch (m.TypeMission) {
    case MapMissionTypeVesmar::Kill:
      prefix = "Defeat ";
      middle = once ? " nextbots in one game (" : " nextbots total (";
      break;
    case MapMissionTypeVesmar::Survive:
      prefix = "Survive ";
      middle = once ? "s in one game (" : "s total (";
      break;
    case MapMissionTypeVesmar::Jump:
      prefix = "Jump ";
      middle = once ? " time in one game (" : " time total (";
      break;
    case MapMissionTypeVesmar::CollectWeapon:
      prefix = "Collect ";
      middle = once ? " weapons in one game (" : " weapons total (";
      break;
  }
  // A type outside the switch leaves both pointers null, and building a string from them would be
  // undefined behaviour.
  if (!prefix) return {};
  // The count is not clamped to the goal: a Survive total mission with NumNeed 60 and curNum 75
  // reads "Survive 60s total (75/60)".
  const std::string need = std::to_string(m.NumNeed);
  return prefix + need + middle + std::to_string(curNum) + "/" + need + ")";
}

void HomeMissionControllerVesmar::Setup(const MapMissionDataVesmar& missionData, bool isComplete, int32_t curNum) {
  const size_t look = isComplete ? 1 : 0;
  if (missionIcon && look < missionSprites.size()) missionIcon->SetSprite(missionSprites[look]);
  if (missionText) {
    missionText->SetText(MissionText(missionData, curNum));
    if (look < missionTextColors.size()) missionText->SetColor(missionTextColors[look]);
  }
}

void FillMissionRows(const std::vector<HomeMissionControllerVesmar*>& rows, const MapDataVesmar* map) {
  DataManagerVesmar* store = DataManagerVesmar::Ins();
  // A null map counts as zero missions, so the loop hides each row and never reaches the lines
  // that dereference map.
  const size_t count = map ? map->Missions.size() : 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (!rows[i]) continue;
    const bool shown = i < count;
    rows[i]->gameObject->SetActive(shown);
    if (!shown) continue;
    const int id = static_cast<int>(i);
    // Without a store the row still appears, in the open look with a count of 0.
    rows[i]->Setup(map->Missions[i], store && store->IsMapMissionComplete(map, id),
                   store ? store->GetMapMissionNum(map, id) : 0);
  }
}
