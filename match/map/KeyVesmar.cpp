/*
 * Adds one key to the stored count when touched, then takes the item away and raises the collect
 * event, both of which happen even without a store or an audio manager.
 */
#include "match/map/KeyVesmar.h"

#include <limits>

#include "platform/component_registry.h"
#include "progression/store/DataManagerVesmar.h"
#include "runtime/audio/AudioManager.h"

HIDEOUT_COMPONENT(KeyVesmar) { CollectableItemVesmar::RegisterFields(type); }

void KeyVesmar::OnHitCharacter(PlayerVesmar* player) {
  CollectableItemVesmar::OnHitCharacter(player);
  if (AudioManager* audio = AudioManager::Ins()) audio->PlaySFX(0, true, transform);
  if (DataManagerVesmar* store = DataManagerVesmar::Ins()) {
    const int32_t keys = store->Key();
    store->SetKey(keys < std::numeric_limits<int32_t>::max() ? keys + 1 : keys);  // saturates, never wraps
  }
  TakeAway();
  RaiseCollect();
}
