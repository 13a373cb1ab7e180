#include "match/map/CollectableItemVesmar.h"

#include "characters/player/PlayerVesmar.h"
#include "platform/component_registry.h"
#include "platform/minimap.h"
#include "platform/physics_components.h"
#include "runtime/common/PoolObjects.h"

void CollectableItemVesmar::RegisterFields(ComponentType& type) {
  RecylableObject::RegisterFields(type);
  type.Field("hitEffect", &CollectableItemVesmar::hitEffect);
  type.Field("miniMapIcon", &CollectableItemVesmar::miniMapIcon);
}

void CollectableItemVesmar::OnSpawn() {
  RecylableObject::OnSpawn();
  if (miniMapIcon) miniMapIcon->ShowIcon(true);
}

void CollectableItemVesmar::Recyle() {
  if (miniMapIcon) {
    miniMapIcon->ShowIcon(false);
    miniMapIcon->DestroyIcon(true);
  }
  RecylableObject::Recyle();
}

void CollectableItemVesmar::OnHitCharacter(PlayerVesmar* /*player*/) {
  if (!hitEffect.IsSet()) return;
  if (PoolObjects* pool = PoolObjects::Ins()) pool->SpawnObject(hitEffect, transform->Position());
}

PlayerVesmar* CollectableItemVesmar::PlayerOf(Collider* other) {
  return other ? other->gameObject->GetComponentInParent<PlayerVesmar>() : nullptr;
}

void CollectableItemVesmar::OnTriggerEnter(Collider* other) {
  // Contacts of one step arrive together: a second collider of the player must not take the item
  // again once the first has.
  if (!IsActiveAndEnabled()) return;
  if (PlayerVesmar* player = PlayerOf(other)) OnHitCharacter(player);
}

void CollectableItemVesmar::TakeAway() {
  if (IsAvailable()) {
    Recyle();
    return;
  }
  if (miniMapIcon) miniMapIcon->DestroyIcon(true);
  gameObject->SetActive(false);
}

void CollectableItemVesmar::RaiseCollect() {
  // The spawn point may replace OnCollect while it runs.
  if (auto onCollect = OnCollect) onCollect();
}
