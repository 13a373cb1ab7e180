#include "match/map/ItemsSpawnVesmar.h"

#include "match/map/CollectableItemVesmar.h"
#include "platform/component_registry.h"

HIDEOUT_COMPONENT(ItemsSpawnVesmar) {
  type.Field("curItemType", &ItemsSpawnVesmar::curItemType);
  type.Field("isSpecial", &ItemsSpawnVesmar::isSpecial);
}

void ItemsSpawnVesmar::SpawnRandomWeapon(bool special) {
  if (item) item->Recyle();
  item = nullptr;
  isSpecial = special;
  curItemType = ItemTypeVesmar::Weapon;
}

void ItemsSpawnVesmar::SpawnRandomBooster() {
  if (item) item->Recyle();
  item = nullptr;
  curItemType = ItemTypeVesmar::Booster;
}

void ItemsSpawnVesmar::Adopt(CollectableItemVesmar* spawned, ItemTypeVesmar type) {
  item = spawned;
  curItemType = type;
  if (!spawned) return;
  spawned->OnCollect = [this] { OnItemCollect(); };
}

void ItemsSpawnVesmar::OnItemCollect() {
  item = nullptr;
  Invoke([this] { SpawnNewItem(); }, ConstantsVesmar::TIME_SPAWN_NEW_ITEM);
}

void ItemsSpawnVesmar::SpawnNewItem() {
  if (curItemType == ItemTypeVesmar::Weapon)
    SpawnRandomWeapon(isSpecial);
  else
    SpawnRandomBooster();
}

void ItemsSpawnVesmar::Recycle() {
  if (item) {
    item->OnCollect = nullptr;
    item->Recyle();
  }
  item = nullptr;
  CancelInvoke();
}

void ItemsSpawnVesmar::OnDisable() { CancelInvoke(); }
