#pragma once
// The map component on the root of every map scene: its authored spawn, item and mission points
// and its overview camera point. It tells the match controller it is loaded on its first frame.
#include <vector>

#include "match/vocabulary/Vocabulary.h"
#include "platform/scene.h"

class ItemsSpawnVesmar;

class MapVesmar : public Component {
 public:
  // Authored.
  Transform* startMapCam = nullptr;     // the camera follows it while the map is shown before play
  Prefab coinTemplate;                  // coins are placed in the scene; nothing spawns this
  std::vector<Transform*> hiderAvailablePositions;
  std::vector<Transform*> seekerAvailablePositions;
  std::vector<ItemsSpawnVesmar*> itemAvailablePositions;    // booster points
  std::vector<ItemsSpawnVesmar*> weaponAvailablePositions;  // weapon points
  std::vector<Transform*> missionSpawnPositions;

  // Drawn by SetPlayerPos for the current match.
  Transform* randomPlayerPos = nullptr;
  std::vector<Transform*> randomHiderAvailablePositions;
  std::vector<Transform*> randomSeekerAvailablePositions;

  Transform* PlayerPos() const { return randomPlayerPos; }
  const std::vector<Transform*>& HiderAvailablePositions() const { return randomHiderAvailablePositions; }
  const std::vector<Transform*>& SeekerAvailablePositions() const { return randomSeekerAvailablePositions; }

  // Registers the map with the match controller.
  void Start() override;

  // Draws the player's start point among its team's points; the bots get the rest.
  void SetPlayerPos(TeamNextBot playerTeam);
  // Same as SetPlayerPos.
  void SetData(TeamNextBot playerTeam);
  // Boosters on every booster point; weapons on every weapon point, floor(n/2) of them special.
  // createKey has no effect.
  void CreateItem(bool createKey);
  // CreateItem(false).
  void CreateLevelItem(bool createKey);
  // Places `num` mission objects from `missionTemplate`, each on a different mission point.
  void CreateMissonItem(const Prefab& missionTemplate, int num);
  // The camera follows startMapCam.
  void ChangeCameraToOverview();
  // Returns every spawned booster and weapon to the pool and stops pending respawns.
  void Recycle();

  // The mission objects placed by the last CreateMissonItem, in placement order.
  const std::vector<class MapMissionControllerVesmar*>& MissionObjects() const { return missionObjects; }

 private:
  std::vector<MapMissionControllerVesmar*> missionObjects;
};
