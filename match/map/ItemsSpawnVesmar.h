#pragma once
// An item spawn point: puts a collectable booster or weapon on itself and a new one 60 seconds
// of game time after a pick-up.
#include "match/vocabulary/Vocabulary.h"
#include "platform/scene.h"

class CollectableItemVesmar;

class ItemsSpawnVesmar : public Component {
 public:
  using ItemTypeVesmar = ::ItemTypeVesmar;

  ItemTypeVesmar curItemType = ItemTypeVesmar::Booster;  // what the point spawned and spawns again
  CollectableItemVesmar* item = nullptr;                 // the collectable on the point; null when none
  bool isSpecial = false;                                // the point was asked for a special weapon

  // A weapon pick-up: a special one (not yet owned) when asked and one is left, else a normal one.
  void SpawnRandomWeapon(bool isSpecial);
  // A random booster pick-up (booster record 1 on a sandbox map).
  void SpawnRandomBooster();
  // Schedules SpawnNewItem after TIME_SPAWN_NEW_ITEM seconds of game time.
  void OnItemCollect();
  // Spawns again what the point spawned last (a weapon point keeps its special request).
  void SpawnNewItem();
  // Returns the item to the pool, forgets it and cancels a pending respawn.
  void Recycle();

  void OnDisable() override;

 private:
  // Parents the spawned item, hooks its pick-up and makes it this point's item.
  void Adopt(CollectableItemVesmar* spawned, ItemTypeVesmar type);
};
