/*
 * Inverts an image's touch test, so touches on the rectangle pass through and those outside are
 * taken.
 */
#include "match/gui/TutorialHoleControllerVesmar.h"

#include "platform/component_registry.h"

bool TutorialHoleControllerVesmar::Raycast(Vector2 screenPoint) const {
  if (!isActive) return true;
  return !Image::Raycast(screenPoint);
}

HIDEOUT_COMPONENT(TutorialHoleControllerVesmar) {
  Image::RegisterFields(type);
  type.Field("isActive", &TutorialHoleControllerVesmar::isActive);
}
