#pragma once
// The list of virtual cameras: exactly one is enabled; switching moves to the next and the brain
// on the main camera blends to it. Callers point the current one at a target.
#include <cstdint>
#include <vector>

#include "runtime/common/Singleton.h"

class VirtualCamera;
class CameraBrain;

class CameraControllerVesmar : public Singleton<CameraControllerVesmar> {
 public:
  std::vector<VirtualCamera*> cameras;  // authored
  CameraBrain* mainCamera = nullptr;    // the brain on the main camera (found when not authored)
  VirtualCamera* currentCamera = nullptr;
  int32_t currentCameraIndex = 0;

  // The brain's default blend time, seconds (0 without a brain).
  float TimeChangeCamera() const;

  void SetUp() override;
  // Follow and look at `target`; with `switchCam` switch to the next camera first.
  // `useVirtualCamera` has no effect.
  void SetCameraFollow(Transform* target, bool useVirtualCamera, bool switchCam);
  // Disables the current camera and enables the next one (wrapping to the first).
  void SwitchCamera();
};
