/*
 * Checks a pool that hands out copies of templates and takes them back for reuse. A counting
 * component records what it sees in its spawn callback, so the tests can tell a reused copy from a
 * new one and confirm that it was placed and active beforehand. Copies return either by an
 * explicit call or after a delay in game time.
 */
#include "runtime/common/PoolObjects.h"
#include "test_world.h"

namespace {
struct CountingItem : RecylableObject {
  int spawns = 0;
  Vector3 positionAtSpawn{0};
  bool activeAtSpawn = false;
  void OnSpawn() override {
    // The base version runs first, so the recorded values show the state after its own spawn work.
    RecylableObject::OnSpawn();
    ++spawns;
    positionAtSpawn = transform->Position();
    activeAtSpawn = gameObject->ActiveInHierarchy();
  }
};
}  // namespace

// Registering the base fields lets the Effect template set the automatic return and its delay in
// JSON.
HIDEOUT_COMPONENT(CountingItem) { RecylableObject::RegisterFields(type); }

namespace {
class Pool : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    Write("Templates/Item.json", R"({"name": "Item", "components": [{"type": "CountingItem"}]})");
    Write("Templates/Effect.json",
          R"({"name": "Effect", "components": [{"type": "CountingItem", "isAutoRecyle": true, "timeAutoRecyle": 0.5}]})");
    // Shares the name Item but has a plain component, so a test can tell which template a copy
    // came from.
    Write("Templates/Other/Item.json", R"({"name": "Item", "position": [9, 9, 9], "components": [{"type": "RecylableObject"}]})");
    pool = GetWorld().CreateObject("Pool")->AddComponent<PoolObjects>();
  }
  PoolObjects* pool = nullptr;
  Prefab item{"Templates/Item"}, effect{"Templates/Effect"};
};

TEST_F(Pool, ReusesReturnedCopiesFirstInFirstOut) {
  auto* a = pool->SpawnObject<CountingItem>(item, Vector3(1, 0, 0), nullptr);
  auto* b = pool->SpawnObject<CountingItem>(item, Vector3(2, 0, 0), nullptr);
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  a->Recyle();
  b->Recyle();
  a->Recyle();  // twice is harmless: queued once
  EXPECT_EQ(pool->IdleCount("Item"), 2u);
  EXPECT_FALSE(a->gameObject->ActiveSelf());
  EXPECT_EQ(a->transform->Parent(), pool->transform);
  auto* again = pool->SpawnObject<CountingItem>(item, Vector3(5, 0, 0), nullptr);
  // a went back before b, so it is also the first to come out again.
  EXPECT_EQ(again, a);
  EXPECT_EQ(again->spawns, 2);
  EXPECT_TRUE(again->activeAtSpawn);
  EXPECT_EQ(again->positionAtSpawn, Vector3(5, 0, 0));
  EXPECT_EQ(again->transform->Parent(), pool->transform);  // position form keeps the parent
}

TEST_F(Pool, ParentFormPlacesAtTheParentsOrigin) {
  GameObject* holder = GetWorld().CreateObject("Holder");
  holder->transform->SetPosition({3, 4, 5});
  auto* a = pool->SpawnObject<CountingItem>(item, holder->transform);
  EXPECT_EQ(a->transform->Parent(), holder->transform);
  // The parent's world position shows that the copy sits at local zero, already in place when its
  // spawn callback ran.
  EXPECT_EQ(a->positionAtSpawn, Vector3(3, 4, 5));
}

TEST_F(Pool, SameNameSharesOneRegistration) {
  pool->SpawnObject(item, Vector3(0));
  RecylableObject* other = pool->SpawnObject(Prefab{"Templates/Other/Item"}, Vector3(0));
  ASSERT_NE(other, nullptr);
  // The second template has no CountingItem, so finding one proves the copy was made from the
  // first.
  EXPECT_NE(other->GetComponent<CountingItem>(), nullptr) << "copies come from the first template registered";
}

TEST_F(Pool, AutoRecycleWaitsGameTimeAndRestartsOnEachSpawn) {
  auto* e = pool->SpawnObject<CountingItem>(effect, Vector3(0), nullptr);
  Time::SetTimeScale(0);
  // One second of real time, twice the delay of 0.5, yet none of it counts at scale zero.
  Frames(60);
  EXPECT_TRUE(e->IsAvailable());
  Time::SetTimeScale(1);
  Frames(20);  // 0.33 s
  e->Recyle();  // early return cancels the pending one
  auto* again = pool->SpawnObject<CountingItem>(effect, Vector3(0), nullptr);
  ASSERT_EQ(again, e);
  Frames(20);  // 0.33 s after the new spawn: the old wait would have fired by now
  EXPECT_TRUE(e->IsAvailable());
  // Now 32 frames, or 0.53 s, have passed since the second spawn, just over the delay of 0.5 s.
  Frames(12);
  EXPECT_FALSE(e->IsAvailable());
  EXPECT_EQ(pool->IdleCount("Effect"), 1u);
}

TEST_F(Pool, UnknownTemplateSpawnsNothing) {
  EXPECT_EQ(pool->GetNewObject("Nope"), nullptr);
  EXPECT_EQ(pool->SpawnObject(Prefab{"Templates/Nope"}, Vector3(0)), nullptr);
}
}  // namespace
