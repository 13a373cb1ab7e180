/*
 * Places its object at the target's position plus a world-space offset, which does not turn with
 * the target.
 */
#include "characters/player/FollowPlayerVesmar.h"

#include "platform/component_registry.h"

void FollowPlayerVesmar::LateUpdate() {
  if (target) transform->SetPosition(target->Position() + offset);
}

HIDEOUT_COMPONENT(FollowPlayerVesmar) {
  type.Field("target", &FollowPlayerVesmar::target);
  type.Field("offset", &FollowPlayerVesmar::offset);
}
