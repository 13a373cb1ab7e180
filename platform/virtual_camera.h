#pragma once
// Virtual cameras and the brain that drives the main camera from them.
//
// A `VirtualCamera` is a wanted camera pose: at its follow target (plus an offset in the target's
// space) or at its own transform, aimed at its look-at target or turned like its follow target.
// It is live while the component is enabled and its object active. The `CameraBrain` on the main
// camera object picks, each LateUpdate, the live camera of highest priority (the most recently
// enabled one on ties) and, when that changes, blends the main camera's position, rotation and
// field of view from its current pose to the new camera's. With no live camera the brain leaves
// the main camera where game code puts it. The first camera the brain ever sees is cut to.
//
// Targets are read by pointer: keep them alive while a camera uses them (pooled objects are
// deactivated, not destroyed, so they qualify).
//
// `CameraLens` holds the main camera's projection values; the brain writes its field of view and
// the renderer reads `CameraLens::Main()`.
#include <functional>
#include <vector>

#include "platform/scene.h"

class VirtualCamera : public Component {
 public:
  // Authored.
  int priority = 10;
  Transform* follow = nullptr;  // null: the camera stays at its own transform
  Transform* lookAt = nullptr;  // null: turned like `follow` (or its own transform)
  Vector3 followOffset{0};      // in the follow target's space (rotated with it, not scaled)
  float damping = 0;            // seconds to close most of the gap to the target pose; 0 = rigid
  float fieldOfView = 60;       // vertical, degrees

  void OnEnable() override;
  void OnDisable() override;

  // The pose this camera wants, as of its last update by a brain.
  Vector3 StatePosition() const { return statePosition; }
  Quaternion StateRotation() const { return stateRotation; }
  // Moves the pose toward its targets over `deltaSeconds` of damping (at once when `snap`) and
  // writes it to the camera's own transform.
  void UpdateState(float deltaSeconds, bool snap);
  // When the camera last became live (larger is later).
  long ActivationOrder() const { return activation; }

  // Every live camera, in the order they became live.
  static const std::vector<VirtualCamera*>& Live();
  // The live camera of highest priority, the most recently enabled on ties; null when none.
  static VirtualCamera* Highest();

 private:
  Vector3 statePosition{0};
  Quaternion stateRotation{1, 0, 0, 0};
  long activation = 0;
};

enum class CameraBlendStyle { EaseInOut = 0, Cut = 1, Linear = 2 };

class CameraBrain : public Component {
 public:
  // Authored.
  float defaultBlend = 2;  // seconds
  CameraBlendStyle blendStyle = CameraBlendStyle::EaseInOut;
  bool ignoreTimeScale = false;  // blends and damping on real time

  // Raised when a new camera becomes the active one (`from` may be null).
  std::function<void(VirtualCamera* from, VirtualCamera* to)> onCameraActivated;
  // Raised when a blend reaches its camera (not for cuts).
  std::function<void(VirtualCamera* camera)> onBlendComplete;

  // The camera the brain is showing or blending to; null when none is live.
  VirtualCamera* ActiveVirtualCamera() const { return active; }
  bool IsBlending() const { return blending; }
  // Blend progress 0..1 before easing; 1 when not blending.
  float BlendProgress() const;
  // The field of view written last (also to the CameraLens of this object, if any).
  float FieldOfView() const { return fieldOfView; }

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  friend class VirtualCamera;
  // Drops a camera that stops being live from every brain.
  static void Forget(VirtualCamera* camera);

  VirtualCamera* active = nullptr;
  bool hadCamera = false;  // the first camera is cut to
  bool blending = false;
  float blendElapsed = 0;
  float blendDuration = 0;
  Vector3 fromPosition{0};
  Quaternion fromRotation{1, 0, 0, 0};
  float fromFieldOfView = 60;
  float fieldOfView = 60;
};

struct Camera;

class CameraLens : public Component {
 public:
  // Authored.
  float fieldOfView = 60;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1000;

  void OnEnable() override;
  void OnDisable() override;

  // The most recently enabled lens; null when none is enabled.
  static CameraLens* Main();
};

// The main camera's view: the pose of the object named "MainCamera" (the origin when there is
// none) with the projection values of the main lens.
Camera MainCameraView();
