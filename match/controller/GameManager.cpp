#include "match/controller/GameManager.h"

#include "platform/component_registry.h"

HIDEOUT_COMPONENT(GameManager) {
  GameManager::RegisterFields(type);
}
