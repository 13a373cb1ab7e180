/*
 * Keeps one camera of an authored list enabled and points it at a target. SetUp must run first, as
 * it picks the current camera; SwitchCamera then steps through the list.
 */
#include "characters/player/CameraControllerVesmar.h"

#include "platform/component_registry.h"
#include "platform/log.h"
#include "platform/virtual_camera.h"

float CameraControllerVesmar::TimeChangeCamera() const { return mainCamera ? mainCamera->defaultBlend : 0.0f; }

void CameraControllerVesmar::SetUp() {
  if (!mainCamera)
    if (GameObject* main = GetWorld().Find("MainCamera")) mainCamera = main->GetComponent<CameraBrain>();
  if (!mainCamera) Log::Warning("[CameraController] no camera brain on the main camera");
  currentCameraIndex = 0;
  currentCamera = cameras.empty() ? nullptr : cameras[0];
  // All are disabled before the first is enabled, so several cameras authored as enabled do not
  // compete.
  for (VirtualCamera* cam : cameras)
    if (cam) cam->SetEnabled(false);
  if (currentCamera) currentCamera->SetEnabled(true);
}

void CameraControllerVesmar::SwitchCamera() {
  if (cameras.empty()) return;
  if (currentCamera) currentCamera->SetEnabled(false);
  // Wraps at the end: with 3 cameras, index 2 becomes 3 % 3 = 0.
  currentCameraIndex = (currentCameraIndex + 1) % static_cast<int32_t>(cameras.size());
  currentCamera = cameras[static_cast<size_t>(currentCameraIndex)];
  if (currentCamera) currentCamera->SetEnabled(true);
}

void CameraControllerVesmar::SetCameraFollow(Transform* target, bool /*useVirtualCamera*/, bool switchCam) {
  // Switching comes first so that the new camera gets the target; the one left behind keeps its
  // old target.
  if (switchCam) SwitchCamera();
  if (!currentCamera) return;
  currentCamera->follow = target;
  currentCamera->lookAt = target;
}

HIDEOUT_COMPONENT(CameraControllerVesmar) {
  Singleton<CameraControllerVesmar>::RegisterFields(type);
  type.Field("cameras", &CameraControllerVesmar::cameras);
  type.Field("mainCamera", &CameraControllerVesmar::mainCamera);
}
