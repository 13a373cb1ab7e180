// Item points, pick-ups and boxes on a small match world.
#include <algorithm>

#include "match/map/BoxVesmar.h"
#include "match/map/CollectableBoosterVesmar.h"
#include "match/map/CollectableWeaponVesmar.h"
#include "tests/map/map_world.h"

namespace {
using Items = MapWorld;

CollectableWeaponVesmar* WeaponOn(ItemsSpawnVesmar* p) { return dynamic_cast<CollectableWeaponVesmar*>(p->item); }
CollectableBoosterVesmar* BoosterOn(ItemsSpawnVesmar* p) { return dynamic_cast<CollectableBoosterVesmar*>(p->item); }

TEST_F(Items, HalfTheWeaponPointsRoundedDownAskForASpecialWeapon) {
  struct Case {
    int points, special;
  };
  for (Case c : {Case{0, 0}, Case{1, 0}, Case{2, 1}, Case{5, 2}, Case{8, 4}}) {
    SCOPED_TRACE(c.points);
    MapVesmar* map = MakeMap(0, c.points);
    map->CreateItem(false);
    int asked = 0, got = 0;
    for (ItemsSpawnVesmar* p : map->weaponAvailablePositions) {
      CollectableWeaponVesmar* w = WeaponOn(p);
      ASSERT_NE(w, nullptr);
      EXPECT_EQ(p->curItemType, ItemTypeVesmar::Weapon);
      EXPECT_EQ(w->currentData->IsSpecial, w->isSpecial);
      EXPECT_EQ(w->rewardIcon->ActiveSelf(), w->isSpecial);
      EXPECT_NEAR(w->transform->Position().y, p->transform->Position().y + 1, 1e-4);
      asked += p->isSpecial;
      got += w->isSpecial;
    }
    EXPECT_EQ(asked, c.special);
    EXPECT_EQ(got, c.special);
    map->Recycle();
  }
}

TEST_F(Items, ASpecialRequestWithNothingLeftToOfferGetsANormalWeapon) {
  for (WeaponDataVesmar* w : weapons.listWeapon)
    if (w->IsSpecial) store->UnLockSkin(w);
  MapVesmar* map = MakeMap(0, 4);
  map->CreateItem(false);
  for (ItemsSpawnVesmar* p : map->weaponAvailablePositions) {
    ASSERT_NE(WeaponOn(p), nullptr);
    EXPECT_FALSE(WeaponOn(p)->isSpecial);
    EXPECT_FALSE(WeaponOn(p)->rewardIcon->ActiveSelf());
  }
  // The points still remember the request for their respawns.
  EXPECT_EQ(std::count_if(map->weaponAvailablePositions.begin(), map->weaponAvailablePositions.end(),
                          [](ItemsSpawnVesmar* p) { return p->isSpecial; }),
            2);
}

TEST_F(Items, SandboxMapsSpawnBoosterRecordOneEverywhere) {
  controller->curGameplayMode = GameplayModeNextbot::Sandbox;
  MapVesmar* map = MakeMap(8, 0);
  for (int round = 0; round < 5; ++round) {
    map->CreateItem(false);
    for (ItemsSpawnVesmar* p : map->itemAvailablePositions) {
      ASSERT_NE(BoosterOn(p), nullptr);
      EXPECT_EQ(BoosterOn(p)->curType, boosters.listBooster[1]->Type);
    }
  }
  // A normal map draws among all three.
  controller->curGameplayMode = GameplayModeNextbot::Normal;
  std::vector<bool> seen(3);
  for (int round = 0; round < 10; ++round) {
    map->CreateItem(false);
    for (ItemsSpawnVesmar* p : map->itemAvailablePositions) seen[static_cast<int>(BoosterOn(p)->curType)] = true;
  }
  EXPECT_EQ(seen, std::vector<bool>({true, true, true}));
}

TEST_F(Items, APickedUpItemComesBackSixtySecondsOfGameTimeLaterAndNotDuringAPause) {
  MapVesmar* map = MakeMap(1, 1);
  map->CreateItem(false);
  ItemsSpawnVesmar* booster = map->itemAvailablePositions[0];
  ItemsSpawnVesmar* weapon = map->weaponAvailablePositions[0];
  CollectableItemVesmar* first = booster->item;
  PlayerTo(first->transform->Position());
  EXPECT_EQ(booster->item, nullptr);
  EXPECT_FALSE(first->gameObject->ActiveSelf());  // back in the pool

  Seconds(20);
  Time::SetTimeScale(0);
  Seconds(120);  // paused: game time stands still
  EXPECT_EQ(booster->item, nullptr);
  Time::SetTimeScale(1);
  Seconds(39);
  EXPECT_EQ(booster->item, nullptr);
  PlayerTo(Vector3(0, 1, -50));
  Seconds(1.5f);
  ASSERT_NE(BoosterOn(booster), nullptr);
  EXPECT_TRUE(booster->item->gameObject->ActiveInHierarchy());
  EXPECT_EQ(booster->curItemType, ItemTypeVesmar::Booster);

  // The weapon point was never touched and kept its one item.
  ASSERT_NE(WeaponOn(weapon), nullptr);
  EXPECT_TRUE(weapon->item->gameObject->ActiveInHierarchy());
}

TEST_F(Items, RecyclingTheMapReturnsItemsAndStopsPendingRespawns) {
  MapVesmar* map = MakeMap(2, 2);
  map->CreateItem(false);
  std::vector<CollectableItemVesmar*> spawned;
  for (auto* p : map->itemAvailablePositions) spawned.push_back(p->item);
  for (auto* p : map->weaponAvailablePositions) spawned.push_back(p->item);
  PlayerTo(map->itemAvailablePositions[0]->item->transform->Position());
  PlayerTo(Vector3(0, 1, -50));
  map->Recycle();
  for (CollectableItemVesmar* item : spawned) EXPECT_FALSE(item->gameObject->ActiveSelf());
  Seconds(65);
  for (auto* p : map->itemAvailablePositions) EXPECT_EQ(p->item, nullptr);
  for (auto* p : map->weaponAvailablePositions) EXPECT_EQ(p->item, nullptr);
}

TEST_F(Items, APlayerWhoCannotCollectWeaponsLeavesTheWeaponInPlace) {
  for (WeaponDataVesmar* w : weapons.listWeapon) w->IsSpecial = false;
  MapVesmar* map = MakeMap(0, 1);
  map->CreateItem(false);
  ItemsSpawnVesmar* point = map->weaponAvailablePositions[0];
  CollectableItemVesmar* item = point->item;
  player->CurrentTeam = TeamNextBot::Seeker;
  PlayerTo(item->transform->Position());
  EXPECT_EQ(point->item, item);
  EXPECT_TRUE(item->gameObject->ActiveInHierarchy());
  PlayerTo(Vector3(0, 1, -50));

  player->CurrentTeam = TeamNextBot::Hider;
  PlayerTo(item->transform->Position());
  EXPECT_EQ(point->item, nullptr);
  EXPECT_FALSE(item->gameObject->ActiveSelf());
  EXPECT_EQ(player->curWeaponData, static_cast<CollectableWeaponVesmar*>(item)->currentData);
}

// The in-match screen's part of the hold: a ring that completes after its time unless stopped.
struct HoldRing {
  explicit HoldRing(GamePlayControllerVesmar* c) {
    c->OnRewardStartLoad = [this](float seconds, std::function<void()> done) {
      time = seconds;
      running = true;
      onComplete = std::move(done);
    };
    c->OnRewardEndLoad = [this] { running = false; ++stops; };
  }
  void Advance(float dt) {
    if (!running) return;
    elapsed += dt;
    if (elapsed >= time) {
      running = false;
      onComplete();
      ++completions;
    }
  }
  float time = 0, elapsed = 0;
  bool running = false;
  int stops = 0, completions = 0;
  std::function<void()> onComplete;
};

TEST_F(Items, SteppingOffASpecialWeaponBeforeTheHoldEndsCancelsTheOffer) {
  HoldRing ring(controller);
  MapVesmar* map = MakeMap(0, 2);
  map->CreateItem(false);
  ItemsSpawnVesmar* special = *std::find_if(map->weaponAvailablePositions.begin(), map->weaponAvailablePositions.end(),
                                            [](ItemsSpawnVesmar* p) { return p->isSpecial; });
  CollectableItemVesmar* item = special->item;
  ASSERT_TRUE(WeaponOn(special)->isSpecial);

  PlayerTo(item->transform->Position());
  EXPECT_TRUE(ring.running);
  EXPECT_FLOAT_EQ(ring.time, 1.5f);
  ring.Advance(1.0f);
  PlayerTo(Vector3(0, 1, -50));
  EXPECT_EQ(ring.stops, 1);
  ring.Advance(1.0f);
  EXPECT_EQ(ring.completions, 0);
  EXPECT_EQ(special->item, item);  // still there, not taken
  EXPECT_TRUE(item->gameObject->ActiveInHierarchy());

  // A completion that arrives after the player left does nothing either.
  PlayerTo(item->transform->Position());
  std::function<void()> late = ring.onComplete;
  PlayerTo(Vector3(0, 1, -50));
  late();
  EXPECT_EQ(special->item, item);
}

TEST_F(Items, BoxesBreakOnceAndDropAWeaponInAboutSixtyNineOfAHundredBreaks) {
  GameObject* go = GetWorld().CreateObject("Box");
  BoxVesmar* box = go->AddComponent<BoxVesmar>();
  box->breakEffect = Prefab{"Templates/BoxBreak"};
  int drops = 0;
  const int breaks = 2000;
  for (int i = 0; i < breaks; ++i) {
    box->isBroken = false;
    go->SetActive(true);
    box->BeAttacked(nullptr, 10, AttackTypeVesmar::Kill);
    EXPECT_FALSE(go->ActiveSelf());
    if (CollectableWeaponVesmar* w = box->DroppedWeapon()) {
      ++drops;
      EXPECT_FALSE(w->isSpecial);
      EXPECT_NEAR(glm::distance(w->transform->Position(), go->transform->Position()), 0.0f, 1e-4);
      w->Recyle();
    }
  }
  // 69 of 100 draws; four standard deviations either side.
  EXPECT_NEAR(drops, breaks * 0.69, 4 * std::sqrt(breaks * 0.69 * 0.31));

  // A broken box ignores further hits.
  box->isBroken = false;
  go->SetActive(true);
  box->BeAttacked(nullptr, 10, AttackTypeVesmar::Kill);
  const size_t objects = GetWorld().ObjectCount();
  CollectableWeaponVesmar* before = box->DroppedWeapon();
  box->BeAttacked(nullptr, 10, AttackTypeVesmar::Kill);
  EXPECT_EQ(box->DroppedWeapon(), before);
  EXPECT_EQ(GetWorld().ObjectCount(), objects);  // no second effect, no second weapon
  EXPECT_TRUE(errors.empty()) << errors.front();
}
}  // namespace
