#include "match/controller/AppManagerVesmar.h"

#include "platform/component_registry.h"

void AppManagerVesmar::Start() {}

HIDEOUT_COMPONENT(AppManagerVesmar) {
  type.Field("targetFrameRate", &AppManagerVesmar::targetFrameRate);
}
