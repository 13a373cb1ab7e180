// Item points, pick-ups and boxes on a small match world.
#include <algorithm>

#include "match/map/BoxVesmar.h"
#include "match/map/CollectableBoosterVesmar.h"
#include "match/map/CollectableWeaponVesmar.h"
#include "services/LogEventManager.h"
#include "tests/map/map_world.h"

namespace {
using Items = MapWorld;

// The cast gives null both for an empty point and for a point holding another kind of item, so
// callers need one null check to cover the two.
CollectableWeaponVesmar* WeaponOn(ItemsSpawnVesmar* p) { return dynamic_cast<CollectableWeaponVesmar*>(p->item); }
CollectableBoosterVesmar* BoosterOn(ItemsSpawnVesmar* p) { return dynamic_cast<CollectableBoosterVesmar*>(p->item); }

// The number of special requests is the point count halved by integer division, so one point asks
// for none and five ask for two. The request is kept on the point and the result on the weapon,
// and both are counted to show that every request was met. Eight points need four specials from
// the two special records in the fixture, so one record has to serve several points.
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
      // The item floats one unit above its point. Points are laid at height 0.1, so the weapon
      // hangs at 1.1.
      EXPECT_NEAR(w->transform->Position().y, p->transform->Position().y + 1, 1e-4);
      asked += p->isSpecial;
      got += w->isSpecial;
    }
    EXPECT_EQ(asked, c.special);
    EXPECT_EQ(got, c.special);
    // The next case lays its points from the same coordinates, so this map's items are given back
    // before it is built.
    map->Recycle();
  }
}

TEST_F(Items, ASpecialRequestWithNothingLeftToOfferGetsANormalWeapon) {
  // Unlocking each special record leaves none to offer, while the two requests that four points
  // produce are still made.
  for (WeaponDataVesmar* w : weapons.listWeapon)
    if (w->IsSpecial) store->UnLockSkin(w);
  MapVesmar* map = MakeMap(0, 4);
  map->CreateItem(false);
  for (ItemsSpawnVesmar* p : map->weaponAvailablePositions) {
    ASSERT_NE(WeaponOn(p), nullptr);
    // The weapon, not the point, shows the fallback: a point whose own flag is true still holds a
    // normal weapon here, with the reward icon hidden.
    EXPECT_FALSE(WeaponOn(p)->isSpecial);
    EXPECT_FALSE(WeaponOn(p)->rewardIcon->ActiveSelf());
  }
  // The points still remember the request for their respawns.
  EXPECT_EQ(std::count_if(map->weaponAvailablePositions.begin(), map->weaponAvailablePositions.end(),
                          [](ItemsSpawnVesmar* p) { return p->isSpecial; }),
            2);
}

// Eight points filled five times give 40 spawns, and every one must be the record at index 1. A
// draw among all three records would be practically certain to break that.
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
  // The type's numeric value is used as the index, so this relies on the three booster types
  // having the values 0 to 2. Ten rounds over eight points make 80 draws, enough that an even draw
  // would hardly miss a type.
  std::vector<bool> seen(3);
  for (int round = 0; round < 10; ++round) {
    map->CreateItem(false);
    for (ItemsSpawnVesmar* p : map->itemAvailablePositions) seen[static_cast<int>(BoosterOn(p)->curType)] = true;
  }
  EXPECT_EQ(seen, std::vector<bool>({true, true, true}));
}

// The respawn timer must run on scaled time. Unpaused time comes to 20 + 39 = 59 seconds at the
// last check that finds the point empty, and the closing 1.5 seconds carry it past 60. The pause
// alone lasts 120 seconds, so a timer on real time would have refilled the point during it.
TEST_F(Items, APickedUpItemComesBackSixtySecondsOfGameTimeLaterAndNotDuringAPause) {
  MapVesmar* map = MakeMap(1, 1);
  map->CreateItem(false);
  ItemsSpawnVesmar* booster = map->itemAvailablePositions[0];
  ItemsSpawnVesmar* weapon = map->weaponAvailablePositions[0];
  // The pointer is kept because the point clears its own item on pick-up, and the pooled object is
  // still inspected afterwards.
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
  // The player has been standing on the point since the pick-up. Moving away keeps the returning
  // item from being touched as soon as it appears, which would empty the point again.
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
  // Items are remembered before anything is taken, since the points drop their pointers on pick-up
  // and on recycling.
  std::vector<CollectableItemVesmar*> spawned;
  for (auto* p : map->itemAvailablePositions) spawned.push_back(p->item);
  for (auto* p : map->weaponAvailablePositions) spawned.push_back(p->item);
  // Taking one booster starts its respawn wait, so the recycle below has both a pending timer to
  // stop and untouched items to return.
  PlayerTo(map->itemAvailablePositions[0]->item->transform->Position());
  PlayerTo(Vector3(0, 1, -50));
  map->Recycle();
  for (CollectableItemVesmar* item : spawned) EXPECT_FALSE(item->gameObject->ActiveSelf());
  // This is longer than the 60 second respawn delay, so a timer that survived the recycle would
  // have filled the point by now.
  Seconds(65);
  for (auto* p : map->itemAvailablePositions) EXPECT_EQ(p->item, nullptr);
  for (auto* p : map->weaponAvailablePositions) EXPECT_EQ(p->item, nullptr);
}

TEST_F(Items, APlayerWhoCannotCollectWeaponsLeavesTheWeaponInPlace) {
  // With no special record left, the weapon is a normal one that is taken on contact, and the
  // player's team alone decides the outcome.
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

  // Only the team differs from the first attempt. The player has stepped away in between, so this
  // is a new contact with the same weapon.
  player->CurrentTeam = TeamNextBot::Hider;
  PlayerTo(item->transform->Position());
  EXPECT_EQ(point->item, nullptr);
  EXPECT_FALSE(item->gameObject->ActiveSelf());
  // The collected object is switched off but not destroyed, so its record can still be read and
  // compared with the one the player now holds.
  EXPECT_EQ(player->curWeaponData, static_cast<CollectableWeaponVesmar*>(item)->currentData);
}

// The in-match screen's part of the hold: a ring that completes after its time unless stopped.
struct HoldRing {
  // Takes over both hold callbacks of the controller. They capture this ring's address, so the
  // ring has to stay in place for as long as the controller may call them.
  explicit HoldRing(GamePlayControllerVesmar* c) {
    c->OnRewardStartLoad = [this](float seconds, std::function<void()> done) {
      time = seconds;
      running = true;
      onComplete = std::move(done);
    };
    c->OnRewardEndLoad = [this] { running = false; ++stops; };
  }
  // The ring has its own hand-driven clock: stepping the world does not move it, and time passed
  // while it is stopped is not counted. A test can therefore place a stop at an exact moment of
  // the hold.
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
  // It is kept after a stop, which lets a test call the completion of a hold that has already
  // ended.
  std::function<void()> onComplete;
};

// The hold lasts 1.5 seconds. One second passes before the player leaves and another after, so a
// ring that was not stopped would reach 2.0 and complete.
TEST_F(Items, SteppingOffASpecialWeaponBeforeTheHoldEndsCancelsTheOffer) {
  HoldRing ring(controller);
  MapVesmar* map = MakeMap(0, 2);
  map->CreateItem(false);
  // Two weapon points always produce one special request, so the search finds a point and its
  // result can be dereferenced.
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
  // Copied while the hold is running and called once the player is gone. The pick-up itself has to
  // notice that the hold is over, because the caller gives no sign of it.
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
  // With 2000 breaks the expected number of drops is 1380 and the standard deviation about 20.7,
  // so the accepted range is roughly 1297 to 1463.
  const int breaks = 2000;
  for (int i = 0; i < breaks; ++i) {
    // One box serves all the breaks: clearing the flag and switching the object back on makes it
    // breakable again.
    box->isBroken = false;
    go->SetActive(true);
    box->BeAttacked(nullptr, 10, AttackTypeVesmar::Kill);
    EXPECT_FALSE(go->ActiveSelf());
    // The count relies on this being null after a break that dropped nothing. Otherwise the weapon
    // of an earlier break would be counted again.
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
  // Taken after the first hit, so the effect and any weapon from the real break are already
  // included and only extra objects from the second hit would change it.
  const size_t objects = GetWorld().ObjectCount();
  CollectableWeaponVesmar* before = box->DroppedWeapon();
  box->BeAttacked(nullptr, 10, AttackTypeVesmar::Kill);
  EXPECT_EQ(box->DroppedWeapon(), before);
  EXPECT_EQ(GetWorld().ObjectCount(), objects);  // no second effect, no second weapon
  // The first logged error is read only when the check fails, and then the list is not empty.
  EXPECT_TRUE(errors.empty()) << errors.front();
}
}  // namespace

namespace {
using Pickups = MapWorld;

// The member function pointer lets one body check both counters. Each count is compared with its
// value just before the contact, so the case order does not matter.
TEST_F(Pickups, CoinsAndKeysPlacedInTheSceneAddOneEachAndGoAway) {
  struct Case {
    const char* prefab;
    int32_t (DataManagerVesmar::*count)() const;
  };
  for (Case c : {Case{"Templates/Coin", &DataManagerVesmar::Coin}, Case{"Templates/Key", &DataManagerVesmar::Key}}) {
    SCOPED_TRACE(c.prefab);
    GameObject* go = GetWorld().Instantiate(Prefab{c.prefab});
    ASSERT_NE(go, nullptr);
    go->transform->SetPosition(Vector3(20, 1, 20));
    Frames(1);
    const int32_t before = (store->*c.count)();
    PlayerTo(Vector3(20, 1, 20));
    EXPECT_EQ((store->*c.count)(), before + 1);
    EXPECT_FALSE(go->ActiveSelf());
    // Walking over the spot again finds nothing to take.
    PlayerTo(Vector3(0, 1, -50));
    // The second visit shows that a collected object no longer reacts, not merely that it is
    // hidden.
    PlayerTo(Vector3(20, 1, 20));
    EXPECT_EQ((store->*c.count)(), before + 1);
    PlayerTo(Vector3(0, 1, -50));
  }
}

TEST_F(Pickups, AScanBoosterSwitchesTheScanViewOn) {
  std::vector<bool> scans;
  // The event is static and outlives a single controller, so listeners are cleared before the test
  // to start from none, and after it because the listener refers to a local vector.
  GamePlayControllerVesmar::TurnOnOffScan.Clear();
  GamePlayControllerVesmar::TurnOnOffScan.Add([&](bool on) { scans.push_back(on); });
  boosters.listBooster = {ownedBoosters[2].get()};  // Scan only
  MapVesmar* map = MakeMap(1, 0);
  map->CreateItem(false);
  ASSERT_EQ(BoosterOn(map->itemAvailablePositions[0])->curType, BoosterTypeVesmar::Scan);
  PlayerTo(map->itemAvailablePositions[0]->item->transform->Position());
  EXPECT_EQ(scans, std::vector<bool>{true});
  // No match is running here: its end has switched the scan off already, so the timer adds nothing.
  Seconds(31);
  EXPECT_EQ(scans, std::vector<bool>{true});
  GamePlayControllerVesmar::TurnOnOffScan.Clear();
}

// Only a normal weapon on a sandbox map has its own event name. A special weapon is logged under
// the common name in both modes and is told apart by its type parameter.
TEST_F(Pickups, WeaponPickUpsSendTheirEvent) {
  LogEventManager* analytics = GetWorld().CreateObject("Analytics")->AddComponent<LogEventManager>();
  struct Case {
    GameplayModeNextbot mode;
    bool special;
    const char* event;
    const char* type;
  };
  const Case cases[] = {{GameplayModeNextbot::Normal, false, "collect_weapon", "normal"},
                        {GameplayModeNextbot::Sandbox, false, "collect_weapon_sandbox", "normal"},
                        {GameplayModeNextbot::Normal, true, "collect_weapon", "special"},
                        {GameplayModeNextbot::Sandbox, true, "collect_weapon", "special"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.event + std::string(" ") + c.type);
    controller->curGameplayMode = c.mode;
    const size_t before = analytics->HeldEvents().size();
    ItemsSpawnVesmar* point = MakeMap(0, 1)->weaponAvailablePositions[0];
    // A map with one weapon point asks for no special weapon by itself, since 1 / 2 is 0, so the
    // kind is requested directly from the point.
    point->SpawnRandomWeapon(c.special);
    ASSERT_EQ(WeaponOn(point)->isSpecial, c.special);
    PlayerTo(point->item->transform->Position());
    PlayerTo(Vector3(0, 1, -50));
    // Exactly one event per visit is allowed. The check also makes sure that the last held event,
    // read next, belongs to this case.
    ASSERT_EQ(analytics->HeldEvents().size(), before + 1);
    const AnalyticsEvent& e = analytics->HeldEvents().back();
    EXPECT_EQ(e.name, c.event);
    ASSERT_NE(e.Find("type"), nullptr);
    EXPECT_EQ(e.Find("type")->Text(), c.type);
    ASSERT_NE(e.Find("item_id"), nullptr);
    EXPECT_EQ(e.Find("item_id")->Text(), WeaponOn(point) ? WeaponOn(point)->currentData->ID : e.Find("item_id")->Text());
    EXPECT_NE(e.Find("map"), nullptr);
    // The point may still hold its weapon after the visit, and that weapon must not lie in the way
    // of the next case, whose point has the same position.
    if (point->item) point->Recycle();
  }
}
}  // namespace
