/*
 * Gives screen animations empty default bodies; the movement comes from derived classes.
 */
#include "screens/framework/GUIAnim.h"

#include "platform/component_registry.h"

HIDEOUT_COMPONENT(GUIAnim) {}

void GUIAnim::RegisterFields(ComponentType& /*type*/) {}

void GUIAnim::Open(std::function<void()> /*finish*/) {}

void GUIAnim::Close(std::function<void()> /*finish*/) {}
