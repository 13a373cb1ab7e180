/*
 * Runs a mission point that counts a single touch per spawn. Spawning reopens the point and starts
 * its marker; the first player to enter the trigger closes it and reaches OnMissionProgress, which
 * stops the marker, reports to the match controller and removes the icon. Derived classes extend
 * OnSpawn and OnMissionProgress and call these versions from their own.
 */
#include "match/map/MapMissionControllerVesmar.h"

#include "match/controller/GamePlayControllerVesmar.h"
#include "match/map/CollectableItemVesmar.h"
#include "platform/component_registry.h"
#include "platform/minimap.h"
#include "platform/render_components.h"
#include "runtime/audio/AudioManager.h"

void MapMissionControllerVesmar::RegisterFields(ComponentType& type) {
  RecylableObject::RegisterFields(type);
  type.Field("renderObject", &MapMissionControllerVesmar::renderObject);
  type.Field("effect", &MapMissionControllerVesmar::effect);
  type.Field("miniMapIcon", &MapMissionControllerVesmar::miniMapIcon);
}

HIDEOUT_COMPONENT(MapMissionControllerVesmar) { MapMissionControllerVesmar::RegisterFields(type); }

void MapMissionControllerVesmar::OnSpawn() {
  RecylableObject::OnSpawn();
  done = false;
  if (miniMapIcon) miniMapIcon->ShowIcon(true);
  if (effect) {
    effect->SetEnabled(true);
    effect->Play();
  }
}

void MapMissionControllerVesmar::Recyle() {
  RecylableObject::Recyle();
  // Needed for a point that goes back untouched, whose icon OnMissionProgress has not removed.
  if (miniMapIcon) miniMapIcon->DestroyIcon(true);
}

void MapMissionControllerVesmar::OnMissionProgress() {
  if (effect) {
    effect->Stop();
    effect->SetEnabled(false);  // drops the particles still in the air
  }
  if (GamePlayControllerVesmar* controller = GamePlayControllerVesmar::Ins()) controller->OnMissionProgress();
  if (miniMapIcon) miniMapIcon->DestroyIcon(true);
}

void MapMissionControllerVesmar::OnTriggerEnter(Collider* other) {
  if (done || !CollectableItemVesmar::PlayerOf(other)) return;
  // Set before the virtual call, so another trigger entry raised during the report cannot count
  // the point twice.
  done = true;
  OnMissionProgress();
}

void MapMissionControllerVesmar::PlayDoneSound() {
  if (AudioManager* audio = AudioManager::Ins()) audio->PlaySFX(0, true, transform);
}
