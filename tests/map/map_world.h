/*
 * Sets up a fresh world for every test and gives the tests the means to drive it by hand. A test
 * usually builds a map, has it create its items, moves the player onto them and lets time pass,
 * then looks at the points and the player. The store and the controller are disabled as
 * components, so the tests set their data and state directly. The records belong to the fixture,
 * while the lists and the store only point at them.
 */
#pragma once
// A small match world for the map tests: pool, store with a few records, match controller and a
// player, stepped at a fixed 1/60 s on the real resources folder (templates).
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "characters/player/PlayerVesmar.h"
#include "match/controller/GamePlayControllerVesmar.h"
#include "match/map/ItemsSpawnVesmar.h"
#include "match/map/MapVesmar.h"
#include "platform/log.h"
#include "platform/physics_components.h"
#include "platform/preferences.h"
#include "platform/random.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "progression/data/BoosterDataVesmar.h"
#include "progression/data/ListDataVesmar.h"
#include "progression/data/WeaponDataVesmar.h"
#include "progression/store/DataManagerVesmar.h"
#include "runtime/common/PoolObjects.h"

class MapWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetWorld();
    Time::SetTimeScale(1);
    // A fixed seed makes the random item draws repeat from run to run.
    Random::InitState(1234);
    SetPreferences(CreateMemoryPreferences());
    Log::SetEnabled(false);
    // Only error lines are kept, for tests that expect none. The sink captures the fixture, so it
    // must be removed before the fixture is destroyed.
    Log::SetSink([this](LogLevel level, const std::string& line) {
      if (level == LogLevel::Error) errors.push_back(line);
    });
    GameObject* managers = GetWorld().CreateObject("Managers");
    pool = managers->AddComponent<PoolObjects>();
    store = managers->AddComponent<DataManagerVesmar>();
    store->SetEnabled(false);  // no catalogue load: the test hands it its records
    controller = GetWorld().CreateObject("GamePlay")->AddComponent<GamePlayControllerVesmar>();
    controller->SetEnabled(false);  // no start-up sequence

    for (auto [id, special] : std::vector<std::pair<const char*, bool>>{
             {"Pistol", false}, {"Rifle", false}, {"Shotgun", false}, {"Minigun", true}, {"Katana", true}}) {
      auto w = std::make_unique<WeaponDataVesmar>();
      w->ID = id;
      w->IsSpecial = special;
      // Special weapons are kept out of the ordinary random draw, which leaves three records for
      // normal points and two for special ones.
      w->CanBeRandom = !special;
      w->ItemTemplate = Prefab{std::string("Templates/Collectables/Weapon_") + id};
      // The list holds plain pointers. Moving the unique_ptr into its owner does not move the
      // record, so the pointer stays valid.
      weapons.listWeapon.push_back(w.get());
      owned.push_back(std::move(w));
    }
    // The order matters to tests that pick by index: record 1 is Invisible and record 2 is Scan.
    for (auto [type, name] : std::vector<std::pair<BoosterTypeVesmar, const char*>>{
             {BoosterTypeVesmar::Speed, "Speed"}, {BoosterTypeVesmar::Invisible, "Invisible"}, {BoosterTypeVesmar::Scan, "Scan"}}) {
      auto b = std::make_unique<BoosterDataVesmar>();
      b->Type = type;
      b->ItemTemplate = Prefab{std::string("Templates/Collectables/Booster_") + name};
      boosters.listBooster.push_back(b.get());
      ownedBoosters.push_back(std::move(b));
    }
    store->listWeaponData = &weapons;
    store->listBoosterData = &boosters;

    GameObject* body = GetWorld().CreateObject("Player");
    // The resting place, 50 m from the nearest row of points. Tests send the player back here to
    // end a contact.
    body->transform->SetPosition(Vector3(0, 1, -50));
    playerCollider = body->AddComponent<CapsuleCollider>();
    player = body->AddComponent<PlayerVesmar>();
    player->CurrentTeam = TeamNextBot::Hider;
    player->CanOpenDoor = true;
  }

  void TearDown() override {
    // The world goes first, while the sink and the preferences its objects may use are still in
    // place.
    ResetWorld();
    Log::SetSink(nullptr);
    SetPreferences(nullptr);
    Time::SetTimeScale(1);
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) GetWorld().Step(1.0f / 60);
  }
  // Adding a half rounds to the nearest frame instead of cutting off, so a product just under a
  // whole number does not lose a frame. 1.5 seconds gives 90 frames.
  void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }

  // The player walks (is teleported) to a point; triggers see it on the next fixed step.
  void PlayerTo(const Vector3& p) {
    player->transform->SetPosition(p);
    playerCollider->SyncNow();
    // Every move therefore also costs two frames, a thirtieth of a second of game time, which
    // tests with tight timings have to allow for.
    Frames(2);
  }

  // A map with `boosterPoints` booster and `weaponPoints` weapon points and `missionPoints`
  // mission points, laid out 6 m apart.
  MapVesmar* MakeMap(int boosterPoints, int weaponPoints, int missionPoints = 0) {
    // Each kind gets its own row along x: boosters at z 0, weapons at z 12 and mission points at z
    // 24. The first point of a row is at x 0, the third at x 12. No items exist until the test
    // asks the map for them.
    GameObject* root = GetWorld().CreateObject("Map");
    MapVesmar* map = root->AddComponent<MapVesmar>();
    auto point = [&](const std::string& name, float x, float z) {
      GameObject* go = GetWorld().CreateObject(name);
      go->transform->SetParent(root->transform, false);
      go->transform->SetPosition(Vector3(x, 0.1f, z));
      return go;
    };
    for (int i = 0; i < boosterPoints; ++i) {
      auto* p = point("I" + std::to_string(i), 6.0f * i, 0)->AddComponent<ItemsSpawnVesmar>();
      map->itemAvailablePositions.push_back(p);
    }
    for (int i = 0; i < weaponPoints; ++i) {
      auto* p = point("W" + std::to_string(i), 6.0f * i, 12)->AddComponent<ItemsSpawnVesmar>();
      // Booster points keep the component's default type, so only weapon points need it set.
      p->curItemType = ItemTypeVesmar::Weapon;
      map->weaponAvailablePositions.push_back(p);
    }
    // Mission points are bare transforms without a spawn component.
    for (int i = 0; i < missionPoints; ++i) map->missionSpawnPositions.push_back(point("M" + std::to_string(i), 6.0f * i, 24)->transform);
    return map;
  }

  PoolObjects* pool = nullptr;
  DataManagerVesmar* store = nullptr;
  GamePlayControllerVesmar* controller = nullptr;
  PlayerVesmar* player = nullptr;
  Collider* playerCollider = nullptr;
  ListWeaponDataVesmar weapons;
  ListBoosterDataVesmar boosters;
  std::vector<std::unique_ptr<WeaponDataVesmar>> owned;
  std::vector<std::unique_ptr<BoosterDataVesmar>> ownedBoosters;
  std::vector<std::string> errors;
};
