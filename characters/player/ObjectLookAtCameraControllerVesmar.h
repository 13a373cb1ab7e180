#pragma once
// Turns its object to face the same way as the main camera (billboards, face planes).
#include "platform/scene.h"

class ObjectLookAtCameraControllerVesmar : public Component {
 public:
  Transform* camera = nullptr;  // the main camera's node, found on the first frame when not set

  void Start() override;
  void LateUpdate() override;

  // Turns `self` to look along the camera's forward with the camera's up.
  static void FaceCamera(Transform& self, const Transform& camera);
};
