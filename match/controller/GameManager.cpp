/*
 * Registers the GameManager component and binds its player reference to authored scene data.
 */
#include "match/controller/GameManager.h"

#include "characters/player/PlayerVesmar.h"
#include "platform/component_registry.h"

HIDEOUT_COMPONENT(GameManager) {
  GameManager::RegisterFields(type);
  type.Field("player", &GameManager::player);
}
