/*
 * Scales the field of view once, at Start, by how much taller the screen is in proportion than the
 * design.
 */
#include "runtime/ui_helpers/AutoSizeCamera.h"

#include "platform/app.h"
#include "platform/component_registry.h"
#include "platform/virtual_camera.h"

float AutoSizeCamera::FactorFor(Vector2 screen) const {
  if (screen.x <= 0 || defaultScreen.x <= 0 || defaultScreen.y <= 0) return 1;
  // A 1440 by 1080 screen gives 0.75 / 0.5625 = 1.33, so a field of view of 60 becomes 80.
  return (screen.y / screen.x) / (defaultScreen.y / defaultScreen.x);
}

void AutoSizeCamera::Start() {
  if (!mainCamera) mainCamera = GetComponent<CameraLens>();
  float factor = FactorFor(Application::ScreenSize());
  // Multiplies in place, so a second run would apply the factor twice.
  orthographicSize *= factor;
  if (mainCamera) mainCamera->fieldOfView *= factor;
}

HIDEOUT_COMPONENT(AutoSizeCamera) {
  type.Field("mainCamera", &AutoSizeCamera::mainCamera);
  type.Field("defaultScreen", &AutoSizeCamera::defaultScreen);
  type.Field("orthographicSize", &AutoSizeCamera::orthographicSize);
}
