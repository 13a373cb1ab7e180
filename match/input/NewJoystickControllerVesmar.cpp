/*
 * Turns a finger's offset from its landing point into a movement direction of length one or zero.
 * OnBeginTouch puts the pad and thumb under the finger and stores that point in prePos, which
 * stays the centre for the whole touch. OnDrag and OnStationary measure against it, and OnEndTouch
 * hides the stick and sends zero.
 */
#include "match/input/NewJoystickControllerVesmar.h"

#include <glm/geometric.hpp>

#include "platform/component_registry.h"
#include "platform/ui_rect.h"

namespace {
constexpr float kMinLength = 1e-5f;

void PlaceAt(RectTransform* widget, Vector2 local) {
  if (!widget) return;
  Vector3 p = widget->transform->LocalPosition();
  widget->transform->SetLocalPosition(Vector3(local.x, local.y, p.z));
}

Vector2 UnitOrZero(Vector2 d) {
  float length = glm::length(d);
  // Tiny offsets count as zero, which avoids dividing by a length near zero.
  return length <= kMinLength ? Vector2(0) : d / length;
}
}  // namespace

void NewJoystickControllerVesmar::Start() {
  if (pad) maxRadius = pad->Size().x * 0.5f;
  ShowStick(false);
}

void NewJoystickControllerVesmar::ShowStick(bool visible) {
  if (pad) pad->gameObject->SetActive(visible);
  if (thumb) thumb->gameObject->SetActive(visible);
}

void NewJoystickControllerVesmar::OnBeginTouch(Vector2 pos) {
  Vector2 p = ToLocal(pos);
  PlaceAt(pad, p);
  PlaceAt(thumb, p);
  ShowStick(true);
  prePos = p;
  OnChangeInput(Vector2(0));
}

void NewJoystickControllerVesmar::OnDrag(Vector2 pos) {
  Vector2 q = ToLocal(pos);
  Vector2 d = q - prePos;
  float length = glm::length(d);
  // With maxRadius 50 and an offset of (60, 80), length 100, the thumb is drawn at (30, 40) from
  // the centre. Inside the radius it sits under the finger.
  PlaceAt(thumb, length > maxRadius && length > kMinLength ? prePos + d / length * maxRadius : q);
  // Direction only: a stick pushed halfway moves the player as fast as one pushed fully.
  OnChangeInput(UnitOrZero(d));
}

void NewJoystickControllerVesmar::OnStationary(Vector2 pos) {
  // A still thumb keeps the player moving.
  OnChangeInput(UnitOrZero(ToLocal(pos) - prePos));
}

void NewJoystickControllerVesmar::OnEndTouch() {
  ShowStick(false);
  OnChangeInput(Vector2(0));
}

HIDEOUT_COMPONENT(NewJoystickControllerVesmar) {
  type.Field("rect", &ScreenInputControllerVesmar::rect);
  type.Field("pad", &NewJoystickControllerVesmar::pad);
  type.Field("thumb", &NewJoystickControllerVesmar::thumb);
}
