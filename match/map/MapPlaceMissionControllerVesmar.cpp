/*
 * Hides the object while the place is open and makes it appear, with the done sound, after the
 * base has reported the progress.
 */
#include "match/map/MapPlaceMissionControllerVesmar.h"

#include "platform/component_registry.h"

HIDEOUT_COMPONENT(MapPlaceMissionControllerVesmar) { MapMissionControllerVesmar::RegisterFields(type); }

void MapPlaceMissionControllerVesmar::OnSpawn() {
  if (renderObject) renderObject->SetActive(false);
  MapMissionControllerVesmar::OnSpawn();
}

void MapPlaceMissionControllerVesmar::OnMissionProgress() {
  MapMissionControllerVesmar::OnMissionProgress();
  if (renderObject) renderObject->SetActive(true);
  PlayDoneSound();
}
