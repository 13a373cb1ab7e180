/*
 * Drives the real camera from the virtual ones: each LateUpdate asks VirtualCamera::Highest for
 * the live camera, updates its state and writes the pose and field of view to the transform and
 * lens. A change of camera either cuts or blends from the pose the transform has at that moment,
 * so a change in mid-blend continues from the blended view. Enabled brains share a list through
 * which Forget clears a camera that goes away.
 */
#include <algorithm>

#include "platform/component_registry.h"
#include "platform/time.h"
#include "platform/virtual_camera.h"

namespace {
std::vector<CameraBrain*>& Brains() {
  static std::vector<CameraBrain*> brains;
  return brains;
}

// Blends end at their full time; this absorbs the rounding of summed frame deltas.
constexpr float BLEND_END_TOLERANCE = 1e-4f;
}  // namespace

void CameraBrain::OnEnable() {
  Brains().push_back(this);
  if (auto* lens = GetComponent<CameraLens>()) fieldOfView = lens->fieldOfView;
}

void CameraBrain::OnDisable() {
  std::erase(Brains(), this);
  active = nullptr;
  blending = false;
}

void CameraBrain::Forget(VirtualCamera* camera) {
  for (CameraBrain* brain : Brains())
    if (brain->active == camera) {
      brain->active = nullptr;
      brain->blending = false;
    }
}

// Reads 1 when no blend runs, which also avoids dividing by a zero duration.
float CameraBrain::BlendProgress() const {
  if (!blending || blendDuration <= 0) return 1;
  return std::clamp(blendElapsed / blendDuration, 0.0f, 1.0f);
}

void CameraBrain::LateUpdate() {
  const float dt = ignoreTimeScale ? Time::UnscaledDeltaTime() : Time::DeltaTime();
  CameraLens* lens = GetComponent<CameraLens>();
  VirtualCamera* live = VirtualCamera::Highest();
  VirtualCamera* previous = active;
  bool changed = live != active;

  if (changed) {
    active = live;
    blending = false;
    if (!live) return;  // nothing live: the camera stays where game code puts it
    live->UpdateState(0, true);
    // The first camera cuts, as there is no earlier camera view to blend from.
    bool cut = !hadCamera || blendStyle == CameraBlendStyle::Cut || defaultBlend <= 0;
    hadCamera = true;
    if (!cut) {
      blending = true;
      blendElapsed = 0;
      blendDuration = defaultBlend;
      fromPosition = transform->Position();
      fromRotation = transform->Rotation();
      fromFieldOfView = lens ? lens->fieldOfView : fieldOfView;
    }
  } else {
    if (!active) return;
    active->UpdateState(dt, false);
    if (blending) blendElapsed += dt;
  }

  Vector3 position = active->StatePosition();
  Quaternion rotation = active->StateRotation();
  float fov = active->fieldOfView;
  bool completed = false;
  if (blending) {
    float u = blendElapsed / blendDuration;
    // Dividing by the duration makes the tolerance one of time: a 2 second blend ends at u =
    // 0.99995, or 1.9999 seconds.
    if (u >= 1 - BLEND_END_TOLERANCE / blendDuration) {
      blending = false;
      completed = true;
    } else {
      // The eased curve starts and ends with zero slope; u = 0.25 gives 0.15625.
      float w = blendStyle == CameraBlendStyle::Linear ? u : u * u * (3 - 2 * u);
      position = glm::mix(fromPosition, position, w);
      rotation = glm::slerp(fromRotation, rotation, w);
      fov = fromFieldOfView + (fov - fromFieldOfView) * w;
    }
  }
  transform->SetPositionAndRotation(position, rotation);
  fieldOfView = fov;
  if (lens) lens->fieldOfView = fov;

  // Kept in a local because the first callback may change active.
  VirtualCamera* shown = active;
  if (changed && onCameraActivated) onCameraActivated(previous, shown);
  if (completed && onBlendComplete) onBlendComplete(shown);
}

HIDEOUT_COMPONENT(CameraBrain) {
  type.Field("defaultBlend", &CameraBrain::defaultBlend)
      .Field("blendStyle", &CameraBrain::blendStyle)
      .Field("ignoreTimeScale", &CameraBrain::ignoreTimeScale);
}
