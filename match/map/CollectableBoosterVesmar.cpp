#include "match/map/CollectableBoosterVesmar.h"

#include "characters/player/PlayerVesmar.h"
#include "match/controller/GamePlayControllerVesmar.h"
#include "platform/component_registry.h"
#include "platform/tween.h"
#include "runtime/audio/AudioManager.h"

HIDEOUT_COMPONENT(CollectableBoosterVesmar) {
  CollectableItemVesmar::RegisterFields(type);
  type.Field("curType", &CollectableBoosterVesmar::curType);
}

void CollectableBoosterVesmar::OnHitCharacter(PlayerVesmar* player) {
  CollectableItemVesmar::OnHitCharacter(player);
  if (player) player->CollectBooster(curType);
  if (curType == BoosterTypeVesmar::Scan) StartScan();
  TakeAway();
  if (AudioManager* audio = AudioManager::Ins()) audio->PlaySFX(0, true, transform);
  RaiseCollect();
}

void CollectableBoosterVesmar::StartScan() {
  // The player applies nothing for a scan booster, so the pick-up itself switches the match-wide
  // scan view on for as long as the scan skill runs. A second pick-up restarts the time.
  Tweens::Kill(SCAN_TWEEN_ID);
  GamePlayControllerVesmar::TurnOnOffScan(true);
  Tweens::DelayedCall(static_cast<float>(ConstantsVesmar::TIME_USE_SCAN_SKILL), [] {
    // The end of a match has switched it off already.
    GamePlayControllerVesmar* controller = GamePlayControllerVesmar::Ins();
    if (controller && controller->IsPlaying())
      GamePlayControllerVesmar::TurnOnOffScan(false);
  }).SetId(SCAN_TWEEN_ID);
}
