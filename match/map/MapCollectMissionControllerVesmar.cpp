/*
 * Shows the object while its mission is open and hides it once touched. The base reports the
 * progress first; hiding and the sound follow.
 */
#include "match/map/MapCollectMissionControllerVesmar.h"

#include "platform/component_registry.h"

HIDEOUT_COMPONENT(MapCollectMissionControllerVesmar) { MapMissionControllerVesmar::RegisterFields(type); }

void MapCollectMissionControllerVesmar::OnSpawn() {
  if (renderObject) renderObject->SetActive(true);
  MapMissionControllerVesmar::OnSpawn();
}

void MapCollectMissionControllerVesmar::OnMissionProgress() {
  MapMissionControllerVesmar::OnMissionProgress();
  if (renderObject) renderObject->SetActive(false);
  PlayDoneSound();
}
