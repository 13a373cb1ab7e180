/*
 * Fires pooled bullets, either freely while the fire button is held or when a target stands
 * straight ahead. After the fire delay DetectAttack sets hitedPos and signals the owner; Attack
 * then spawns a bullet at the muzzle and sends it towards that point, so the aim must be set
 * first. Update adds two development keys that set their own aim.
 */
#include "characters/weapons/GunAttackerVesmar.h"

#include <glm/geometric.hpp>

#include "characters/weapons/BulletVesmar.h"
#include "platform/component_registry.h"
#include "platform/input.h"
#include "platform/input_access.h"
#include "platform/random.h"
#include "platform/time.h"
#include "progression/data/WeaponDataVesmar.h"
#include "runtime/common/DevMode.h"
#include "runtime/common/PoolObjects.h"
#if __has_include("progression/store/DataManagerVesmar.h")
#include "progression/store/DataManagerVesmar.h"
#define HIDEOUT_HAS_STORE 1
#endif

HIDEOUT_COMPONENT(GunAttackerVesmar) {
  CharacterAttackerVesmar::RegisterFields(type);
  type.Field("numOfRay", &GunAttackerVesmar::numOfRay);
  type.Field("timeDelaySpawnBullet", &GunAttackerVesmar::timeDelaySpawnBullet);
  type.Field("bullet", &GunAttackerVesmar::bullet);
  type.Field("shootPosition", &GunAttackerVesmar::shootPosition);
}

float GunAttackerVesmar::ShotRandom() {
#ifdef HIDEOUT_HAS_STORE
  if (DataManagerVesmar* store = DataManagerVesmar::Ins()) return store->ShotRandom;
#endif
  return DEFAULT_SHOT_RANDOM;
}

void GunAttackerVesmar::SetData(WeaponDataVesmar* data, bool isFullBody, std::function<void()> callback) {
  if (!data) return;
  CharacterAttackerVesmar::SetData(data, isFullBody, std::move(callback));
  timeDelaySpawnBullet = data->FireRate;
  // The record keeps a separate muzzle place for each kind of model, because the gun sits
  // differently on the arms and on the full body.
  if (shootPosition) shootPosition->SetLocalPosition(isFullBody ? data->FullBulletStartPos : data->ArmBulletStartPos);
}

void GunAttackerVesmar::SetOwner(CharacterVesmar* newOwner) { CharacterAttackerVesmar::SetOwner(newOwner); }

void GunAttackerVesmar::DetectAttack() {
  if (Time::GameTime() < lastTimeSpawnBullet + timeDelaySpawnBullet) return;
  if (isAutoAttack) {
    Transform* muzzle = Muzzle();
    Vector2 c = Random::InsideUnitCircle();
    float spread = ShotRandom();
    // The aim point lies one unit ahead, shifted within a disc whose radius is the spread: a
    // spread of 0.1 turns the shot by at most about 5.7 degrees. No ray is cast, so held fire
    // needs no target.
    hitedPos = muzzle->Position() + muzzle->Forward() + muzzle->Up() * (c.y * spread) +
               muzzle->Right() * (c.x * spread);
    NotifyOwner();
  } else {
    Raycast(transform->Forward(), true);
  }
}

void GunAttackerVesmar::Attack() {
  // The callback and the new delay come before the pool checks, so a shot counts even when no
  // bullet can be spawned.
  if (onAttack) onAttack();
  lastTimeSpawnBullet = Time::GameTime();
  Transform* muzzle = Muzzle();
  PoolObjects* pool = PoolObjects::Ins();
  if (!pool || !bullet.IsSet()) return;
  auto* b = pool->SpawnObject<BulletVesmar>(bullet, muzzle->Position(), nullptr);
  if (!b) return;
  Vector3 toAim = hitedPos - muzzle->Position();
  float len = glm::length(toAim);
  // An aim point on the muzzle itself has no direction; the length test avoids a division by zero.
  Vector3 dir = len > 1e-5f ? toAim / len : Vector3(0);
  b->Shoot(owner, muzzle, dir, bulletSpeed, damage);
}

float GunAttackerVesmar::TimeNextAttack() {
  // A mere probe: with isAttack false, neither the aim point nor the owner is touched.
  if (!Raycast(transform->Forward(), false) && !isAutoAttack) return 10;
  // Zero or negative once the gun is ready: a shot at 5.0 with a delay of 0.5, asked about at 5.7,
  // gives -0.2.
  return static_cast<float>(lastTimeSpawnBullet + timeDelaySpawnBullet - Time::GameTime());
}

void GunAttackerVesmar::Update() {
  if (!DevMode() || !isActiving) return;
  const InputState& in = FrameInput();
  if (in.KeyPressed(Key::Q)) {
    // Through the owner's attack cycle, as a target under the aim would.
    hitedPos = Muzzle()->Position() + Muzzle()->Forward() * std::max(range, 1.0f);
    NotifyOwner();
  }
  // Fires at once, past both the owner's attack cycle and the fire delay.
  if (in.KeyPressed(Key::R)) {
    // At least one unit out, so a range of 0 still leaves a direction to shoot in.
    hitedPos = Muzzle()->Position() + Muzzle()->Forward() * std::max(range, 1.0f);
    Attack();
  }
}

void GunAttackerVesmar::DrawDebug() {}
