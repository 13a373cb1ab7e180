/*
 * Paces detection by the time of the last shot and launches one pooled arrow per attack. SetData
 * takes the delay from the weapon record, DetectAttack casts its ray once that delay has passed,
 * and Attack restarts it.
 */
#include "characters/weapons/RangedAttackerVesmar.h"

#include "characters/weapons/ArrowVesmar.h"
#include "platform/component_registry.h"
#include "platform/input.h"
#include "platform/input_access.h"
#include "platform/time.h"
#include "progression/data/WeaponDataVesmar.h"
#include "runtime/common/DevMode.h"
#include "runtime/common/PoolObjects.h"

HIDEOUT_COMPONENT(RangedAttackerVesmar) {
  CharacterAttackerVesmar::RegisterFields(type);
  type.Field("catchAngle", &RangedAttackerVesmar::catchAngle);
  type.Field("shootForce", &RangedAttackerVesmar::shootForce);
  type.Field("numOfRay", &RangedAttackerVesmar::numOfRay);
  type.Field("timeDelaySpawnArrow", &RangedAttackerVesmar::timeDelaySpawnArrow);
  type.Field("arrow", &RangedAttackerVesmar::arrow);
  type.Field("shootPosition", &RangedAttackerVesmar::shootPosition);
}

void RangedAttackerVesmar::SetData(WeaponDataVesmar* data, bool isFullBody, std::function<void()> callback) {
  // Without a record the callback is not handed to the base class either.
  if (!data) return;
  CharacterAttackerVesmar::SetData(data, isFullBody, std::move(callback));
  timeDelaySpawnArrow = data->FireRate;
}

void RangedAttackerVesmar::DetectAttack() {
  // With a delay of 1 and a shot at 10.0, checks before 11.0 return here.
  if (Time::GameTime() < lastTimeSpawnArrow + timeDelaySpawnArrow) return;
  Raycast(transform->Forward(), true);
}

void RangedAttackerVesmar::Attack() {
  // Stamped before the checks below, so an attack that spawns nothing still uses up the delay.
  lastTimeSpawnArrow = Time::GameTime();
  PoolObjects* pool = PoolObjects::Ins();
  if (!pool || !arrow.IsSet()) return;
  // The launch vector scales with range, so a longer range also means a harder shot.
  Transform* from = Launcher();
  auto* a = pool->SpawnObject<ArrowVesmar>(arrow, from->Position(), nullptr);
  if (!a) return;
  // The bow's damage from its record; an attacker given none still deals the arrow's own.
  a->Shoot(owner, from, from->Forward() * range * shootForce, damage > 0 ? damage : ArrowVesmar::ARROW_DAMAGE);
}

void RangedAttackerVesmar::Update() {
  if (DevMode() && isActiving && FrameInput().KeyPressed(Key::R)) Attack();
}

void RangedAttackerVesmar::DrawDebug() {}
