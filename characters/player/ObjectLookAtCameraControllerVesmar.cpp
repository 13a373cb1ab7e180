/*
 * Copies the camera's orientation every frame instead of aiming at its position, so the object
 * stays parallel to the view.
 */
#include "characters/player/ObjectLookAtCameraControllerVesmar.h"

#include "platform/component_registry.h"

void ObjectLookAtCameraControllerVesmar::Start() {
  if (!camera)
    if (GameObject* main = GetWorld().Find("MainCamera")) camera = main->transform;
}

void ObjectLookAtCameraControllerVesmar::FaceCamera(Transform& self, const Transform& cam) {
  Quaternion r = cam.Rotation();
  // With an unrotated camera, an object at (2, 0, 5) looks at (2, 0, 6).
  self.LookAt(self.Position() + r * Vector3(0, 0, 1), r * Vector3(0, 1, 0));
}

void ObjectLookAtCameraControllerVesmar::LateUpdate() {
  if (camera) FaceCamera(*transform, *camera);
}

HIDEOUT_COMPONENT(ObjectLookAtCameraControllerVesmar) {
  type.Field("camera", &ObjectLookAtCameraControllerVesmar::camera);
}
