/*
 * Keeps one pick-up at a spawn point and replaces it after it is taken. Both spawn methods return
 * the old item to the pool, pick a record, spawn its template through SpawnItem and let Adopt hook
 * the collect callback. That callback forgets the item and schedules SpawnNewItem, which repeats
 * the spawn with the stored type and special request. If the store, a record or the pool object is
 * missing, the point stays empty, and nothing retries, because a respawn starts only from a
 * pick-up.
 */
#include "match/map/ItemsSpawnVesmar.h"

#include "match/controller/GamePlayControllerVesmar.h"
#include "match/map/CollectableBoosterVesmar.h"
#include "match/map/CollectableWeaponVesmar.h"
#include "platform/component_registry.h"
#include "platform/log.h"
#include "progression/data/BoosterDataVesmar.h"
#include "progression/data/WeaponDataVesmar.h"
#include "progression/store/DataManagerVesmar.h"
#include "runtime/common/PoolObjects.h"

HIDEOUT_COMPONENT(ItemsSpawnVesmar) {
  type.Field("curItemType", &ItemsSpawnVesmar::curItemType);
  type.Field("isSpecial", &ItemsSpawnVesmar::isSpecial);
}

namespace {
// Pick-ups stand one unit above their point.
constexpr float ITEM_LIFT = 1.0f;

template <class T> T* SpawnItem(const Prefab& prefab, const Vector3& position, const std::string& what) {
  PoolObjects* pool = PoolObjects::Ins();
  if (!pool) {
    Log::Error("[ItemsSpawnVesmar] no object pool; " + what + " not spawned");
    return nullptr;
  }
  RecylableObject* obj = pool->SpawnObject(prefab, position);
  if (!obj) return nullptr;
  T* item = obj->GetComponent<T>();
  if (!item) {
    Log::Error("[ItemsSpawnVesmar] template " + prefab.path + " of " + what + " has no " + T::kTypeName);
    // An instance without the wanted component goes straight back, so it is not left standing in
    // the scene with no owner.
    obj->Recyle();
    return nullptr;
  }
  return item;
}
}  // namespace

void ItemsSpawnVesmar::SpawnRandomWeapon(bool special) {
  if (item) item->Recyle();
  item = nullptr;
  // The request is stored, not the outcome: if no special weapon is left now, a normal one
  // appears, yet the next respawn asks for a special one again.
  isSpecial = special;
  curItemType = ItemTypeVesmar::Weapon;

  DataManagerVesmar* store = DataManagerVesmar::Ins();
  if (!store) return;
  WeaponDataVesmar* record = special ? store->GetRandomSpawnSpecialWeaponData() : nullptr;
  const bool gotSpecial = record != nullptr;
  if (!record) record = store->GetRandomSpawnWeaponData();
  if (!record) return;
  auto* weapon = SpawnItem<CollectableWeaponVesmar>(record->ItemTemplate, transform->Position() + Vector3(0, ITEM_LIFT, 0),
                                                    "weapon " + record->ID);
  if (!weapon) return;
  Adopt(weapon, ItemTypeVesmar::Weapon);
  // Passes what was found rather than what was asked, so a normal fallback is taken without the
  // hold and popup.
  weapon->SetWeapon(record, gotSpecial);
}

void ItemsSpawnVesmar::SpawnRandomBooster() {
  if (item) item->Recyle();
  item = nullptr;
  curItemType = ItemTypeVesmar::Booster;

  DataManagerVesmar* store = DataManagerVesmar::Ins();
  if (!store) return;
  GamePlayControllerVesmar* controller = GamePlayControllerVesmar::Ins();
  const bool sandbox = controller && controller->CurGameplayMode() == GameplayModeNextbot::Sandbox;
  BoosterDataVesmar* record = sandbox ? store->GetBoosterData(1) : store->GetRandomBoosterData();
  if (!record) return;
  auto* booster = SpawnItem<CollectableBoosterVesmar>(record->ItemTemplate,
                                                      transform->Position() + Vector3(0, ITEM_LIFT, 0), "a booster");
  if (!booster) return;
  booster->SetBooster(record->Type);
  Adopt(booster, ItemTypeVesmar::Booster);
}

void ItemsSpawnVesmar::Adopt(CollectableItemVesmar* spawned, ItemTypeVesmar type) {
  if (GamePlayControllerVesmar* controller = GamePlayControllerVesmar::Ins())
    spawned->transform->SetParent(controller->transform, true);
  item = spawned;
  curItemType = type;
  spawned->OnCollect = [this] { OnItemCollect(); };
}

void ItemsSpawnVesmar::OnItemCollect() {
  if (item) item->OnCollect = nullptr;
  // The taken object is the pool's again and may serve another point; a kept pointer would let the
  // next spawn here recycle that point's item.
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
    // Unhooked first, so the object's next use cannot schedule a respawn here.
    item->OnCollect = nullptr;
    item->Recyle();
  }
  item = nullptr;
  CancelInvoke();
}

// Enabling the point again does not restart a dropped respawn; it stays empty until a spawn method
// is called.
void ItemsSpawnVesmar::OnDisable() { CancelInvoke(); }
