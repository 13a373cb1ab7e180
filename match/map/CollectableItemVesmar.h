#pragma once
// Base of every pick-up (coin, key, booster, weapon): a pooled object with a trigger volume that
// reacts when the player walks into it.
#include <functional>

#include "runtime/common/RecylableObject.h"

class PlayerVesmar;
class MinimapIcon;
class ComponentType;

class CollectableItemVesmar : public RecylableObject {
 public:
  std::function<void()> OnCollect;      // called after a pick-up; set by the spawn point
  Prefab hitEffect;                     // optional pooled effect spawned on a pick-up
  MinimapIcon* miniMapIcon = nullptr;   // the item's mini-map icon (optional)

  // Shows the mini-map icon.
  void OnSpawn() override;
  // Hides the mini-map icon and returns the item to the pool.
  void Recyle() override;
  // The player walked into the item; the base spawns hitEffect at the item.
  virtual void OnHitCharacter(PlayerVesmar* player);

  void OnTriggerEnter(Collider* other) override;

  // The player that `other` belongs to; null for any other collider.
  static PlayerVesmar* PlayerOf(Collider* other);

  static void RegisterFields(ComponentType& type);

 protected:
  // Back to the pool when the item came from it; a scene-placed item is switched off instead, so
  // it cannot be picked up twice.
  void TakeAway();
  // Calls OnCollect when set.
  void RaiseCollect();
};
