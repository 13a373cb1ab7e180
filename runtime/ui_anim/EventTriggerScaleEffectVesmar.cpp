/*
 * Turns pointer events into a pressed flag and, separately, eases the x and y scale towards the
 * target that flag selects. Subclasses decide through AcceptsPress whether a press counts.
 */
#include "runtime/ui_anim/EventTriggerScaleEffectVesmar.h"

#include <algorithm>

#include "match/controller/GamePlayControllerVesmar.h"
#include "platform/component_registry.h"
#include "runtime/audio/AudioManager.h"

HIDEOUT_COMPONENT(EventTriggerScaleEffectVesmar) {
  type.Field("zoomInScale", &EventTriggerScaleEffectVesmar::zoomInScale);
  type.Field("zoomSpeed", &EventTriggerScaleEffectVesmar::zoomSpeed);
}

void EventTriggerScaleEffectVesmar::OnPointerDown() {
  // A refused press gives no sound, flag or vibration.
  if (!AcceptsPress()) return;
  if (AudioManager* audio = AudioManager::Ins()) audio->PlayButtonClickSFX();
  isPressed = true;
  if (GamePlayControllerVesmar* controller = GamePlayControllerVesmar::Ins()) controller->SoftVibrate();
}

void EventTriggerScaleEffectVesmar::OnPointerUp() { isPressed = false; }

void EventTriggerScaleEffectVesmar::OnPointerDown(PointerEventData& /*eventData*/) { OnPointerDown(); }

void EventTriggerScaleEffectVesmar::OnPointerUp(PointerEventData& /*eventData*/) { OnPointerUp(); }

void EventTriggerScaleEffectVesmar::OnDisable() {
  // A widget hidden mid-press comes back at its normal size.
  isPressed = false;
  // Only x and y are reset, as only they are animated; z keeps its value.
  Vector3 s = transform->LocalScale();
  transform->SetLocalScale(Vector3(1, 1, s.z));
}

void EventTriggerScaleEffectVesmar::LateUpdate() {
  const float target = isPressed ? zoomInScale : 1.0f;
  // The clamp keeps a step from overshooting the target. With 0.9 and 0.5 a press takes the scale
  // from 1 to 0.95, then 0.925.
  const float k = std::clamp(zoomSpeed, 0.0f, 1.0f);
  Vector3 s = transform->LocalScale();
  s.x += (target - s.x) * k;
  s.y += (target - s.y) * k;
  transform->SetLocalScale(s);
}
