#include "match/map/KeyVesmar.h"

#include "platform/component_registry.h"
#include "progression/store/DataManagerVesmar.h"
#include "runtime/audio/AudioManager.h"

HIDEOUT_COMPONENT(KeyVesmar) { CollectableItemVesmar::RegisterFields(type); }

void KeyVesmar::OnHitCharacter(PlayerVesmar* player) {
  CollectableItemVesmar::OnHitCharacter(player);
  if (AudioManager* audio = AudioManager::Ins()) audio->PlaySFX(0, true, transform);
  if (DataManagerVesmar* store = DataManagerVesmar::Ins()) store->SetKey(store->Key() + 1);
  TakeAway();
  RaiseCollect();
}
