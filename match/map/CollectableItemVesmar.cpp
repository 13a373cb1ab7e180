#include "match/map/CollectableItemVesmar.h"

#include "platform/component_registry.h"
#include "platform/physics_components.h"
#include "runtime/common/PoolObjects.h"

void CollectableItemVesmar::RegisterFields(ComponentType& type) {
  RecylableObject::RegisterFields(type);
  type.Field("hitEffect", &CollectableItemVesmar::hitEffect);
  type.Field("miniMapIcon", &CollectableItemVesmar::miniMapIcon);
}

void CollectableItemVesmar::OnSpawn() {
  RecylableObject::OnSpawn();
  if (miniMapIcon) miniMapIcon->SetActive(true);
}

void CollectableItemVesmar::Recyle() {
  if (miniMapIcon) miniMapIcon->SetActive(false);
  RecylableObject::Recyle();
}

void CollectableItemVesmar::OnHitCharacter(PlayerVesmar* /*player*/) {
  if (!hitEffect.IsSet()) return;
  if (PoolObjects* pool = PoolObjects::Ins()) pool->SpawnObject(hitEffect, transform->Position());
}

void CollectableItemVesmar::OnTriggerEnter(Collider* /*other*/) {}

void CollectableItemVesmar::TakeAway() {
  if (IsAvailable())
    Recyle();
  else
    gameObject->SetActive(false);
}

void CollectableItemVesmar::RaiseCollect() {
  if (OnCollect) OnCollect();
}
