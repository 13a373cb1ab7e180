/*
 * Turns one physics ray into at most one callback: a bot, a ground point, or a point far below
 * when nothing is met. The active flag gates only the cast made each physics step, so a direct
 * Raycast call still reports while the pointer is off.
 */
#include "characters/player/SandboxSpawnTargetVesmar.h"

#include "characters/bots/BotVesmar.h"
#include "platform/component_registry.h"
#include "platform/physics_components.h"

HIDEOUT_COMPONENT(SandboxSpawnTargetVesmar) { SandboxSpawnTargetVesmar::RegisterFields(type); }

void SandboxSpawnTargetVesmar::RegisterFields(ComponentType& type) {
  type.Field("targetLayer", &SandboxSpawnTargetVesmar::targetLayer)
      .Field("range", &SandboxSpawnTargetVesmar::range);
}

void SandboxSpawnTargetVesmar::Active(bool isActive) { isActiving = isActive; }

BotVesmar* SandboxSpawnTargetVesmar::Raycast(const Vector3& direction, bool /*isAttack*/) {
  auto hit = Physics::Raycast(transform->Position(), direction, range, static_cast<uint32_t>(targetLayer));
  if (!hit || !hit->collider) {
    if (OnTargetGround) OnTargetGround(Vector3(0, NOTHING_Y, 0));
    return nullptr;
  }
  if (BotVesmar* bot = hit->collider->gameObject->GetComponentInParent<BotVesmar>()) {
    if (OnTargetBot) OnTargetBot(bot);
    return bot;
  }
  // Whatever is hit without a bot on it or its parents counts as ground; hitedPos keeps this point
  // through later misses and bot hits.
  hitedPos = hit->point;
  if (OnTargetGround) OnTargetGround(hitedPos);
  return nullptr;
}

void SandboxSpawnTargetVesmar::FixedUpdate() {
  if (isActiving) Raycast(transform->Forward(), false);
}
