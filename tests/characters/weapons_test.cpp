// Attackers and projectiles on the physics service.
#include <cmath>

#include "characters/weapons/ArrowVesmar.h"
#include "characters/weapons/BulletVesmar.h"
#include "characters/weapons/CharacterAttackerVesmar.h"
#include "characters/weapons/ConeAttackerVesmar.h"
#include "characters/weapons/GunAttackerVesmar.h"
#include "characters/weapons/RangedAttackerVesmar.h"
#include "characters/weapons/StraightWeaponVesmar.h"
#include "characters_world.h"

namespace {

// Places attackers, characters and walls in a physics world, fires or strikes, and reads hit
// points and attacker state afterwards. Attackers work in two steps, DetectAttack to find or aim
// and Attack to strike, with a callback counter recording what detection reported. Projectiles
// come from the pool by template, are shot, and then need frames to fly before anything can be
// checked. Directions in the cone tests are compared as yaw, where 0 is +Z and positive turns
// towards +X.
float YawOf(const Vector3& d) { return glm::degrees(std::atan2(d.x, d.z)); }

class Weapons : public CharactersWorld {
 protected:
  template <class A> A* MakeAttacker(const Vector3& position, float range) {
    GameObject* go = GetWorld().CreateObject("Attacker");
    go->transform->SetPosition(position);
    auto* a = go->AddComponent<A>();
    a->range = range;
    a->SetLayer({LayerConstantsVesmar::SEEKER_LAYER, LayerConstantsVesmar::OBSTACLE_LAYER});
    // The counter keeps adding up over the fixture's life, so tests that compare it after several
    // detections set it to 0 first.
    a->OnAttackableObjectInRange = [this] { ++told; };
    return a;
  }
  int told = 0;
};

TEST_F(Weapons, ConeFanAnglesInOrder) {
  struct Case {
    float catchAngle;
    int numOfRay;
    // The two edges come first, then numOfRay rays stepping from the left edge: for 30 and 4 the
    // step is 60 / 4 = 15, giving -15, 0, 15, 30. The last ray repeats the right edge, and with 0
    // rays only the edges remain.
    std::vector<float> yaws;
  } cases[] = {
      {30, 4, {-30, 30, -15, 0, 15, 30}},
      {45, 0, {-45, 45}},
      {10, 1, {-10, 10, 10}},
  };
  auto* cone = MakeAttacker<ConeAttackerVesmar>(Vector3(0), 5);
  for (const Case& c : cases) {
    cone->catchAngle = c.catchAngle;
    cone->numOfRay = c.numOfRay;
    auto dirs = cone->FanDirections();
    ASSERT_EQ(dirs.size(), c.yaws.size()) << c.catchAngle << "/" << c.numOfRay;
    // Only sizes are compared, so the test does not fix which side comes first; the edge check
    // below makes sure the two differ in sign.
    for (size_t i = 0; i < dirs.size(); ++i) EXPECT_NEAR(std::abs(YawOf(dirs[i])), std::abs(c.yaws[i]), 1e-3f) << i;
    // The two edges turn opposite ways.
    EXPECT_LT(YawOf(dirs[0]) * YawOf(dirs[1]), 0.0f);
  }
}

TEST_F(Weapons, ConeStrikesEachCaughtTargetOncePerAttack) {
  auto* cone = MakeAttacker<ConeAttackerVesmar>(Vector3(0), 6);
  cone->catchAngle = 20;
  cone->numOfRay = 4;
  cone->damage = 4;
  // A wide target in front catches several rays; one behind a wall catches none.
  TestCharacter* wide = MakeCharacter(Vector3(0, 0, 3));
  wide->transform->SetLocalScale(Vector3(4, 1, 1));
  // The new scale has to reach the physics collider now, because no frame runs before the rays are
  // cast.
  wide->mainCollider->SyncNow();
  TestCharacter* hidden = MakeCharacter(Vector3(5, 0, 3));
  MakeBox(Vector3(3.5f, 0, 3), Vector3(0.2f, 3, 3), TagNamesVesmar::Wall);
  cone->transform->SetForward(Vector3(0, 0, 1));
  cone->DetectAttack();
  // The callback fires per ray that hits, so one wide target reports several times while the
  // caught list holds it once.
  EXPECT_GE(told, 3);
  ASSERT_EQ(cone->catchedObject.size(), 1u);
  cone->Attack();
  // A single strike of 4 from 20, although at least three rays caught the target.
  EXPECT_EQ(wide->curHP, 16);
  EXPECT_EQ(hidden->curHP, 20);
  EXPECT_TRUE(cone->catchedObject.empty());
  // The cool-down holds detection until FireRate has passed.
  cone->timeDelayAttack = 1;
  cone->DetectAttack();
  EXPECT_TRUE(cone->catchedObject.empty());
  // Caught objects are struck even when they have left the fan by the attack.
  cone->lastTimeAttack = -10;
  cone->DetectAttack();
  // At 50 metres the target is far outside the range of 6, so only the list kept from detection
  // can still lead to it.
  wide->transform->SetPosition(Vector3(0, 0, 50));
  cone->Attack();
  EXPECT_EQ(wide->curHP, 12);
}

TEST_F(Weapons, RaysFindOnlyAttackableVisibleTargets) {
  struct Case {
    const char* what;
    const char* tag;
    bool visible;
    bool found;
  } cases[] = {
      {"attackable", TagNamesVesmar::Attackable, true, true},
      {"untagged", "Untagged", true, false},
      {"invisible", TagNamesVesmar::Attackable, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears out the previous case's character, which stood on the same spot and could be hit
    // instead.
    ResetWorldForCase();
    auto* gun = MakeAttacker<GunAttackerVesmar>(Vector3(0), 10);
    TestCharacter* t = MakeCharacter(Vector3(0, 0, 5));
    t->gameObject->tag = c.tag;
    t->IsVisible = c.visible;
    told = 0;
    EXPECT_EQ(gun->Raycast(Vector3(0, 0, 1), true) != nullptr, c.found);
    EXPECT_EQ(told, c.found ? 1 : 0);
    if (c.found) {
      // The hit point lies on the near face of the body, half a metre in front of its centre at 5.
      EXPECT_NEAR(gun->hitedPos.z, 4.5f, 1e-3f);
    }
  }
}

TEST_F(Weapons, DamageOnFullBodyModelsIsEightTenthsTruncated) {
  struct Case {
    int record;
    bool fullBody;
    // Truncation, not rounding: 7 * 0.8 = 5.6 deals 5, and 1 * 0.8 = 0.8 deals nothing at all.
    int dealt;
  } cases[] = {{25, true, 20}, {7, true, 5}, {1, true, 0}, {25, false, 25}, {7, false, 7}};
  for (const Case& c : cases)
    EXPECT_EQ(CharacterAttackerVesmar::WeaponDamage(c.record, c.fullBody), c.dealt) << c.record << " " << c.fullBody;
}

TEST_F(Weapons, LayerMaskIsTheUnionOfLayersModulo32) {
  auto* a = MakeAttacker<ConeAttackerVesmar>(Vector3(0), 1);
  // Layer 41 wraps to 41 - 32 = 9.
  a->SetLayer({8, 7, 41});
  EXPECT_EQ(a->attackLayer, (1u << 8) | (1u << 7) | (1u << 9));
  // SetLayer replaces the mask, so an empty list clears the three bits set before.
  a->SetLayer({});
  EXPECT_EQ(a->attackLayer, 0u);
}

TEST_F(Weapons, HeldFireButtonAimsWithinSpreadOfOneMetreAhead) {
  auto* gun = MakeAttacker<GunAttackerVesmar>(Vector3(1, 2, 3), 10);
  gun->timeDelaySpawnBullet = 0.25f;
  gun->isAutoAttack = true;
  gun->isActiving = true;
  const Vector3 ahead(1, 2, 4);
  // The aim point is scattered, so the limit is checked over several shots.
  for (int i = 0; i < 20; ++i) {
    told = 0;
    // Moves the last shot well into the past, otherwise the cool-down would block aiming on the
    // next pass.
    gun->lastTimeSpawnBullet = -10;
    gun->DetectAttack();
    ASSERT_EQ(told, 1);
    EXPECT_LE(glm::distance(gun->hitedPos, ahead), GunAttackerVesmar::DEFAULT_SHOT_RANDOM + 1e-5f);
    // The depth stays at one metre ahead; the scatter only shifts the point sideways and up or
    // down.
    EXPECT_NEAR(gun->hitedPos.z, 4, 1e-5f);
  }
  // Within the cool-down nothing is aimed; without the button or a target, not soon.
  told = 0;
  gun->Attack();
  gun->DetectAttack();
  EXPECT_EQ(told, 0);
  // No frame has passed since Attack, so the whole delay is still to run.
  EXPECT_NEAR(gun->TimeNextAttack(), 0.25f, 1e-4f);
  gun->isAutoAttack = false;
  EXPECT_EQ(gun->TimeNextAttack(), 10);
}

TEST_F(Weapons, SphereWeaponTellsOncePerTargetAndStrikesThoseInside) {
  auto* s = MakeAttacker<StraightWeaponVesmar>(Vector3(0), 3);
  s->damage = 2;
  // One target on either side of the weapon, both 2 metres away within the radius of 3: the sphere
  // does not depend on facing.
  TestCharacter* a = MakeCharacter(Vector3(2, 0, 0));
  TestCharacter* b = MakeCharacter(Vector3(-2, 0, 0));
  TestCharacter* far = MakeCharacter(Vector3(9, 0, 0));
  s->DetectAttack();
  EXPECT_EQ(told, 2);
  s->Attack();
  EXPECT_EQ(a->curHP, 18);
  EXPECT_EQ(b->curHP, 18);
  EXPECT_EQ(far->curHP, 20);
}

class Projectiles : public CharactersWorld {
 protected:
  void SetUp() override {
    CharactersWorld::SetUp();
    // The automatic recycle after 3 seconds is longer than the one second the wall test runs, so a
    // bullet gone by then was spent on a hit and not timed out.
    Write("Templates/Bullet.json", R"({"name": "Bullet", "components": [
      {"type": "BulletVesmar", "isAutoRecyle": true, "timeAutoRecyle": 3},
      {"type": "SphereCollider", "isTrigger": true, "radius": 0.05}]})");
    Write("Templates/Arrow.json", R"({"name": "Arrow", "components": [
      {"type": "ArrowVesmar", "isAutoRecyle": true, "timeAutoRecyle": 5},
      {"type": "BoxCollider", "isTrigger": true, "size": [0.05, 0.05, 0.6]},
      {"type": "Rigidbody", "mass": 0.1}]})");
  }
  BulletVesmar* Fire(const Vector3& from, const Vector3& dir, float speed, int damage, CharacterVesmar* owner = nullptr) {
    auto* b = pool->SpawnObject<BulletVesmar>(Prefab{"Templates/Bullet"}, from, nullptr);
    // A function returning a value cannot use ASSERT, so a failed spawn is recorded here and the
    // null check keeps Shoot from being called on it.
    EXPECT_NE(b, nullptr);
    if (b) b->Shoot(owner, b->transform, dir, speed, damage);
    return b;
  }
  // The template's mass is 0.1, so an impulse of 3 gives a launch speed of 30 m/s.
  ArrowVesmar* Loose(const Vector3& from, const Vector3& impulse, int32_t damage = 4) {
    auto* a = pool->SpawnObject<ArrowVesmar>(Prefab{"Templates/Arrow"}, from, nullptr);
    EXPECT_NE(a, nullptr);
    if (a) a->Shoot(nullptr, a->transform, impulse, damage);
    return a;
  }
};

TEST_F(Projectiles, BulletsStopAtWallsAndPassOtherColliders) {
  struct Case {
    const char* what;
    // At 60 frames a second these speeds cover 0.33 and 6.7 metres per frame, both more than the
    // 0.1 metre box, so the path between frames has to be tested and not just the end points.
    float speed;
    const char* blockerTag;
    bool reachesTarget;
  } cases[] = {
      {"slow into a wall", 20, TagNamesVesmar::Wall, false},
      {"fast into a thin wall", 400, TagNamesVesmar::Wall, false},
      {"through an untagged crate", 20, "Untagged", true},
      {"fast through an untagged crate", 400, "Untagged", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetWorldForCase();
    TestCharacter* target = MakeCharacter(Vector3(0, 0, 10));
    MakeBox(Vector3(0, 0, 5), Vector3(3, 3, 0.1f), c.blockerTag);
    BulletVesmar* b = Fire(Vector3(0), Vector3(0, 0, 1), c.speed, 7);
    Frames(60);
    EXPECT_EQ(target->curHP, c.reachesTarget ? 13 : 20);
    EXPECT_FALSE(b->IsAvailable());  // spent either way
  }
}

TEST_F(Projectiles, BulletHurtsAnyAttackableButNeverItsShooter) {
  TestCharacter* shooter = MakeCharacter(Vector3(0), LayerConstantsVesmar::HIDER_LAYER);
  TestCharacter* ally = MakeCharacter(Vector3(0, 0, 6), LayerConstantsVesmar::HIDER_LAYER);
  // The owner is passed in so that the bullet can tell its shooter from the ally, who is on the
  // same layer.
  Fire(Vector3(0), Vector3(0, 0, 1), 30, 5, shooter);  // starts inside the shooter's body
  Frames(30);
  EXPECT_EQ(shooter->curHP, 20);
  EXPECT_EQ(ally->curHP, 15);  // no team check
}

TEST_F(Projectiles, ArrowsDealTheirBowsDamageStickInWallsAndFlyFreeWhenReused) {
  TestCharacter* target = MakeCharacter(Vector3(0, 0, 6));
  target->curHP = 50;
  ArrowVesmar* hit = Loose(Vector3(0, 0.2f, 0), Vector3(0, 0.1f, 3), 9);
  Frames(60);
  EXPECT_EQ(target->curHP, 41);
  EXPECT_FALSE(hit->IsAvailable());

  MakeBox(Vector3(6, 0, 0), Vector3(0.3f, 4, 4), TagNamesVesmar::Wall);
  ArrowVesmar* stuck = Loose(Vector3(0, 0.5f, 0), Vector3(3, 0.2f, 0));
  Frames(60);
  ASSERT_TRUE(stuck->IsAvailable());
  EXPECT_TRUE(stuck->IsStuck());
  EXPECT_TRUE(stuck->rb->isKinematic);
  EXPECT_FALSE(stuck->bx->isTrigger);
  Vector3 at = stuck->transform->Position();
  // The wall's near face is at 6 - 0.15 = 5.85; the tolerance leaves room for the arrow's own
  // length of 0.6.
  EXPECT_NEAR(at.x, 5.85f, 0.35f);
  Frames(30);
  EXPECT_EQ(stuck->transform->Position(), at);  // stays put

  stuck->Recyle();
  ArrowVesmar* reused = Loose(Vector3(0, 0.5f, -20), Vector3(0, 0, 1));
  // The pool must hand back the very same arrow, or the checks below would look at a fresh one and
  // prove nothing about resetting.
  ASSERT_EQ(reused, stuck);
  EXPECT_FALSE(reused->IsStuck());
  EXPECT_FALSE(reused->rb->isKinematic);
  EXPECT_TRUE(reused->bx->isTrigger);
  Frames(10);
  // An arrow still kinematic from its time in the wall would ignore the impulse and stay at -20.
  EXPECT_GT(reused->transform->Position().z, -20.0f);
}

TEST_F(Projectiles, BowsLooseArrowsCarryingTheRecordsDamage) {
  struct Case {
    bool fullBody;
    int dealt;
  } cases[] = {{false, 30}, {true, 24}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fullBody ? "full body" : "arms");
    ResetWorldForCase();
    TestCharacter* target = MakeCharacter(Vector3(0, 0, 6));
    // Raised above the damage of 30, so the full amount can be read from what is left.
    target->curHP = 100;
    GameObject* go = GetWorld().CreateObject("Bow");
    go->transform->SetPosition(Vector3(0, 0.2f, 0));
    auto* bow = go->AddComponent<RangedAttackerVesmar>();
    bow->arrow = Prefab{"Templates/Arrow"};
    bow->shootForce = 0.12f;
    WeaponDataVesmar record;
    record.Damage = 30;
    record.AttackRange = 25;
    // The record has to be applied before Attack: its damage passes through the bow to the arrow,
    // reduced to 30 * 0.8 = 24 for full-body models.
    bow->SetData(&record, c.fullBody, nullptr);
    bow->Attack();
    Frames(60);
    EXPECT_EQ(target->curHP, 100 - c.dealt);
  }
}

}  // namespace
