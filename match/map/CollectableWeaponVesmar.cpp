/*
 * Takes a weapon pick-up from its pool spawn to the moment it is collected. A touch by a player
 * who can collect is logged first; a normal weapon is then given at once, while a special one
 * starts a timed hold whose callback opens the try popup. The popup gets a second callback that
 * ends in the same give step as the normal path. The holding flag links these stages, and leaving
 * the trigger clears it so that a late callback does nothing.
 */
#include "match/map/CollectableWeaponVesmar.h"

#include "characters/player/PlayerVesmar.h"
#include "match/controller/GamePlayControllerVesmar.h"
#include "match/map/MapAnalytics.h"
#include "platform/component_registry.h"
#include "progression/data/MapDataVesmar.h"
#include "progression/data/WeaponDataVesmar.h"
#include "runtime/audio/AudioManager.h"
#include "screens/framework/GUIController.h"
#include "screens/framework/GUINamesVesmar.h"

HIDEOUT_COMPONENT(CollectableWeaponVesmar) {
  CollectableItemVesmar::RegisterFields(type);
  type.Field("rewardIcon", &CollectableWeaponVesmar::rewardIcon);
}

void CollectableWeaponVesmar::OnSpawn() {
  CollectableItemVesmar::OnSpawn();
  // The weapon record and special flag of an earlier use are not reset here, so SetWeapon has to
  // follow each spawn.
  holding = false;
}

void CollectableWeaponVesmar::SetWeapon(WeaponDataVesmar* data, bool special) {
  currentData = data;
  isSpecial = special;
  if (rewardIcon) rewardIcon->SetActive(special);
}

void CollectableWeaponVesmar::LogCollect(const char* kind) const {
  GamePlayControllerVesmar* controller = GamePlayControllerVesmar::Ins();
  const bool sandbox = controller && controller->CurGameplayMode() == GameplayModeNextbot::Sandbox;
  const MapDataVesmar* map = controller ? controller->CurrentMapData() : nullptr;
  // A special weapon on a sandbox map is still sent as Collect_Weapon.
  const std::string event = (sandbox && !isSpecial) ? "Collect_Weapon_Sandbox" : "Collect_Weapon";
  MapAnalytics::Send(event, {{"type", kind},
                             {"item_id", currentData ? currentData->ID : std::string()},
                             {"map", map ? map->ID : std::string()}});
}

void CollectableWeaponVesmar::OnHitCharacter(PlayerVesmar* player) {
  if (!player || !player->CanCollectWeapon()) return;
  if (!isSpecial) {
    LogCollect("normal");
    GiveWeapon(player);
    return;
  }
  LogCollect("special");
  GamePlayControllerVesmar* controller = GamePlayControllerVesmar::Ins();
  if (!controller || !controller->OnRewardStartLoad) return;
  // Set before the call, so a listener that completes at once still finds the hold running.
  holding = true;
  controller->OnRewardStartLoad(SPECIAL_HOLD_TIME, [this, player] {
    // The ring may fill after the player stepped off or the item went back to the pool.
    if (!holding || !gameObject->ActiveInHierarchy()) return;
    holding = false;
    GUIController* screens = GUIController::Ins();
    if (!screens) return;
    std::function<void()> take = [this, player] {
      // Checked again because the popup can be answered after the item has been deactivated.
      if (gameObject->ActiveInHierarchy()) GiveWeapon(player);
    };
    screens->ShowGUI(GUINamesVesmar::GameplayTryPopup, {GUIParam(currentData), GUIParam(take)});
  });
}

void CollectableWeaponVesmar::GiveWeapon(PlayerVesmar* player) {
  CollectableItemVesmar::OnHitCharacter(player);
  if (player) player->CollectWeapon(currentData);
  TakeAway();
  if (AudioManager* audio = AudioManager::Ins()) audio->PlaySFX(1, true, transform);
  RaiseCollect();
}

void CollectableWeaponVesmar::OnTriggerExit(Collider* other) {
  if (!isSpecial || !holding || !PlayerOf(other)) return;
  holding = false;
  if (GamePlayControllerVesmar* controller = GamePlayControllerVesmar::Ins())
    if (controller->OnRewardEndLoad) controller->OnRewardEndLoad();
}
