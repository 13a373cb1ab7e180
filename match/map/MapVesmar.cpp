/*
 * Deals out a map's authored points for a match. SetPlayerPos draws the player's start and leaves
 * the remaining points for the bots, so it has to run before characters are created from those
 * lists. CreateItem fills the booster and weapon points, which then respawn on their own until
 * Recycle stops them, and CreateMissonItem spreads mission objects over distinct points. The
 * authored lists are only read; draws work on copies or on lists of indices. Recycle covers the
 * item points, not the mission objects.
 */
#include "match/map/MapVesmar.h"

#include "characters/player/CameraControllerVesmar.h"
#include "match/controller/GamePlayControllerVesmar.h"
#include "match/map/ItemsSpawnVesmar.h"
#include "match/map/MapMissionControllerVesmar.h"
#include "platform/component_registry.h"
#include "platform/log.h"
#include "platform/random.h"
#include "runtime/common/PoolObjects.h"

HIDEOUT_COMPONENT(MapVesmar) {
  type.Field("startMapCam", &MapVesmar::startMapCam);
  type.Field("coinTemplate", &MapVesmar::coinTemplate);
  type.Field("hiderAvailablePositions", &MapVesmar::hiderAvailablePositions);
  type.Field("seekerAvailablePositions", &MapVesmar::seekerAvailablePositions);
  type.Field("itemAvailablePositions", &MapVesmar::itemAvailablePositions);
  type.Field("weaponAvailablePositions", &MapVesmar::weaponAvailablePositions);
  type.Field("missionSpawnPositions", &MapVesmar::missionSpawnPositions);
}

void MapVesmar::Start() {
  if (GamePlayControllerVesmar* controller = GamePlayControllerVesmar::Ins()) controller->SetCurrentMap(this);
}

void MapVesmar::SetPlayerPos(TeamNextBot playerTeam) {
  const bool hider = playerTeam == TeamNextBot::Hider;
  const std::vector<Transform*>& own = hider ? hiderAvailablePositions : seekerAvailablePositions;
  const std::vector<Transform*>& other = hider ? seekerAvailablePositions : hiderAvailablePositions;
  // For a Hider player on a map with 5 hider and 4 seeker points, one hider point becomes the
  // start, 4 stay for the allies and all 4 seeker points go to the opponents.
  std::vector<Transform*>& ownLeft = hider ? randomHiderAvailablePositions : randomSeekerAvailablePositions;
  std::vector<Transform*>& otherLeft = hider ? randomSeekerAvailablePositions : randomHiderAvailablePositions;

  // Reset first, so a team without points yields null rather than the start of an earlier match.
  randomPlayerPos = nullptr;
  ownLeft.clear();
  if (own.empty()) {
    Log::Error("[MapVesmar] " + gameObject->name + " has no " + ToString(playerTeam) + " start points");
  } else {
    const int drawn = Random::Range(0, static_cast<int>(own.size()));
    randomPlayerPos = own[drawn];
    for (int i = 0; i < static_cast<int>(own.size()); ++i)
      if (i != drawn) ownLeft.push_back(own[i]);
  }
  otherLeft = other;
}

void MapVesmar::SetData(TeamNextBot playerTeam) { SetPlayerPos(playerTeam); }

void MapVesmar::CreateItem(bool /*createKey*/) {
  for (ItemsSpawnVesmar* point : itemAvailablePositions)
    if (point) point->SpawnRandomBooster();

  const int n = static_cast<int>(weaponAvailablePositions.size());
  // Rounded down: at a share of one half, 5 points give keep = 2, so three indices move to normal
  // below.
  const int keep = static_cast<int>(n * ConstantsVesmar::NUM_SPAWN_SPECIAL_WEAPON);
  std::vector<int> special(n);
  for (int i = 0; i < n; ++i) special[i] = i;
  std::vector<int> normal;
  // Each pass moves one random index across, so the two lists never overlap and together hold
  // every point once.
  while (static_cast<int>(special.size()) > keep) {
    const int k = Random::Range(0, static_cast<int>(special.size()));
    normal.push_back(special[k]);
    special.erase(special.begin() + k);
  }
  for (int i : special)
    if (weaponAvailablePositions[i]) weaponAvailablePositions[i]->SpawnRandomWeapon(true);
  for (int i : normal)
    if (weaponAvailablePositions[i]) weaponAvailablePositions[i]->SpawnRandomWeapon(false);
}

void MapVesmar::CreateLevelItem(bool /*createKey*/) { CreateItem(false); }

void MapVesmar::CreateMissonItem(const Prefab& missionTemplate, int num) {
  // Cleared before the early return below, so without a pool the getter gives an empty list
  // instead of the previous set.
  missionObjects.clear();
  std::vector<int> free(missionSpawnPositions.size());
  for (size_t i = 0; i < free.size(); ++i) free[i] = static_cast<int>(i);
  if (num > static_cast<int>(free.size())) {
    // Objects need distinct points; placing fewer keeps the match winnable only if the objective
    // counts what was placed, so this is content to fix.
    Log::Error("[MapVesmar] " + gameObject->name + ": " + std::to_string(num) + " mission objects asked, " +
               std::to_string(free.size()) + " mission points");
    num = static_cast<int>(free.size());
  }
  PoolObjects* pool = PoolObjects::Ins();
  if (!pool) {
    Log::Error("[MapVesmar] no object pool; mission objects not placed");
    return;
  }
  for (int placed = 0; placed < num; ++placed) {
    const int k = Random::Range(0, static_cast<int>(free.size()));
    Transform* point = missionSpawnPositions[free[k]];
    // Removing the index keeps a second object off this point. As num is at most the starting
    // size, the draw above never meets an empty list.
    free.erase(free.begin() + k);
    // A null point still uses up one of the num turns, so fewer objects may be placed than asked.
    if (!point) continue;
    if (auto* obj = pool->SpawnObject<MapMissionControllerVesmar>(missionTemplate, point)) missionObjects.push_back(obj);
  }
}

void MapVesmar::ChangeCameraToOverview() {
  if (CameraControllerVesmar* camera = CameraControllerVesmar::Ins())
    camera->SetCameraFollow(startMapCam, /*useVirtualCamera=*/false, /*switchCam=*/false);
}

void MapVesmar::Recycle() {
  for (ItemsSpawnVesmar* point : itemAvailablePositions)
    if (point) point->Recycle();
  for (ItemsSpawnVesmar* point : weaponAvailablePositions)
    if (point) point->Recycle();
}
