#include "match/map/MapMissionControllerVesmar.h"

#include "platform/component_registry.h"
#include "platform/render_components.h"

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
  if (miniMapIcon) miniMapIcon->SetActive(true);
  if (effect) effect->Play();
}

void MapMissionControllerVesmar::Recyle() {
  RecylableObject::Recyle();
  if (miniMapIcon) miniMapIcon->SetActive(false);
}

void MapMissionControllerVesmar::OnMissionProgress() {
  if (effect) effect->Stop();
  if (miniMapIcon) miniMapIcon->SetActive(false);
}

void MapMissionControllerVesmar::OnTriggerEnter(Collider* /*other*/) {}

void MapMissionControllerVesmar::PlayDoneSound() {}
