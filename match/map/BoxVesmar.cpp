/*
 * Breaks a box on its first hit, whatever the damage, attacker or attack type. BeAttacked switches
 * the box off, plays the effect and sound, then draws for a weapon and spawns the pick-up at the
 * same spot. A missing pool, store or record ends in no drop, while the box stays broken.
 */
#include "match/map/BoxVesmar.h"

#include "match/controller/GamePlayControllerVesmar.h"
#include "match/map/CollectableWeaponVesmar.h"
#include "platform/component_registry.h"
#include "platform/random.h"
#include "progression/data/WeaponDataVesmar.h"
#include "progression/store/DataManagerVesmar.h"
#include "runtime/audio/AudioClipField.h"
#include "runtime/audio/AudioManager.h"
#include "runtime/common/PoolObjects.h"

HIDEOUT_COMPONENT(BoxVesmar) {
  RecylableObject::RegisterFields(type);
  type.Field("breakEffect", &BoxVesmar::breakEffect);
  AudioClipField(type, "breakAudio", &BoxVesmar::breakAudio);
}

void BoxVesmar::Awake() { id = NewInstanceId(); }

void BoxVesmar::BeAttacked(CharacterVesmar* /*agent*/, int32_t /*damage*/, AttackTypeVesmar /*type*/) {
  // Further hits in the broken state must not repeat the effects or draw another weapon.
  if (isBroken) return;
  isBroken = true;
  dropped = nullptr;
  gameObject->SetActive(false);
  const Vector3 at = transform->Position();
  PoolObjects* pool = PoolObjects::Ins();
  if (pool && breakEffect.IsSet()) pool->SpawnObject(breakEffect, at);
  // The sound plays at the box; the 3D range of effects is 30 m.
  if (AudioManager* audio = AudioManager::Ins(); audio && breakAudio) audio->PlaySFX(breakAudio, true, transform);

  // Draws 0 to 30 drop nothing; 31 to 99 drop a weapon, which is 69 of 100.
  if (Random::Range(0, DROP_DRAW_RANGE) <= DROP_ABOVE) return;
  DataManagerVesmar* store = DataManagerVesmar::Ins();
  WeaponDataVesmar* record = store ? store->GetRandomWeaponData(false) : nullptr;
  if (!pool || !record) return;
  dropped = pool->SpawnObject<CollectableWeaponVesmar>(record->ItemTemplate, at, nullptr);
  if (!dropped) return;
  dropped->SetWeapon(record, false);
  if (GamePlayControllerVesmar* controller = GamePlayControllerVesmar::Ins())
    dropped->transform->SetParent(controller->transform, true);
}
