/*
 * Tracks enabled lenses so that Main returns the one enabled last, and combines that lens with the
 * main camera object into a Camera view.
 */
#include "platform/camera_math.h"
#include "platform/component_registry.h"
#include "platform/virtual_camera.h"

namespace {
std::vector<CameraLens*>& Lenses() {
  static std::vector<CameraLens*> lenses;  // in order of enabling
  return lenses;
}
}  // namespace

void CameraLens::OnEnable() { Lenses().push_back(this); }
void CameraLens::OnDisable() { std::erase(Lenses(), this); }
CameraLens* CameraLens::Main() { return Lenses().empty() ? nullptr : Lenses().back(); }

HIDEOUT_COMPONENT(CameraLens) {
  type.Field("fieldOfView", &CameraLens::fieldOfView)
      .Field("nearClip", &CameraLens::nearClip)
      .Field("farClip", &CameraLens::farClip);
}

// Pose and lens settings are looked up separately and may come from different objects. If either
// is missing, those fields keep the Camera defaults.
Camera MainCameraView() {
  Camera cam;
  if (GameObject* go = GetWorld().Find("MainCamera")) {
    cam.position = go->transform->Position();
    cam.rotation = go->transform->Rotation();
  }
  if (CameraLens* lens = CameraLens::Main()) {
    cam.fieldOfView = lens->fieldOfView;
    cam.nearClip = lens->nearClip;
    cam.farClip = lens->farClip;
  }
  return cam;
}
