// The virtual joystick widget.
#include <algorithm>
#include <cmath>

#include "engine/ui/UiSystem.h"
#include "platform/joystick.h"

void Joystick::Start() {
  if (joystickType != JoystickType::Fixed) Show(false);
  if (handle) handle->SetAnchoredPosition(Vector2(0));
}

void Joystick::Show(bool visible) {
  // When the ring is this very object it stays active, since deactivating it would switch off the
  // joystick itself.
  if (background && background->gameObject != gameObject) background->gameObject->SetActive(visible);
}

float Joystick::SnapFloat(float value, AxisOptions axis) const {
  if (value == 0) return 0;
  float sign = value > 0 ? 1.0f : -1.0f;
  // With a single axis any non-zero input snaps to full deflection.
  if (axisOptions != AxisOptions::Both) return sign;
  float len = std::sqrt(input_.x * input_.x + input_.y * input_.y);
  if (len <= 0) return 0;
  // Angle from straight up, 0..180 degrees.
  float angle = std::acos(std::clamp(input_.y / len, -1.0f, 1.0f)) * 180.0f / 3.14159265f;
  // Together the two tests give eight directions of 45 degrees each. Input (0.3, 0.9) lies about
  // 18 degrees from straight up, so the horizontal axis gives 0 and the vertical one gives 1.
  if (axis == AxisOptions::Horizontal) return (angle < 22.5f || angle > 157.5f) ? 0.0f : sign;
  if (axis == AxisOptions::Vertical) return (angle > 67.5f && angle < 112.5f) ? 0.0f : sign;
  return value;
}

float Joystick::Horizontal() const { return snapX ? SnapFloat(input_.x, AxisOptions::Horizontal) : input_.x; }
float Joystick::Vertical() const { return snapY ? SnapFloat(input_.y, AxisOptions::Vertical) : input_.y; }

void Joystick::OnPointerDown(PointerEventData& e) {
  pressed_ = true;
  if (joystickType != JoystickType::Fixed && background) {
    // Centre the ring under the thumb.
    Canvas::ForceUpdateCanvases();
    // Both points are taken into the parent's space, and only their difference is added, so the
    // ring's anchors and pivot do not matter.
    Vector2 centre = background->LocalToScreen(Vector2(0));
    Vector2 here, there;
    RectTransform* parent = background->ParentRect();
    if (parent && parent->ScreenToLocal(e.position, here) && parent->ScreenToLocal(centre, there))
      background->SetAnchoredPosition(background->AnchoredPosition() + (here - there));
    Show(true);
  }
  input_ = Vector2(0);
  if (handle) handle->SetAnchoredPosition(Vector2(0));
  onPointerDown.Invoke(e);
  // The press counts as a first drag, so input is set without waiting for a movement. pressed_ has
  // to be true by now, or OnDrag returns at once.
  OnDrag(e);
}

void Joystick::OnDrag(PointerEventData& e) {
  if (!pressed_ || !background) return;
  Vector2 centre = background->LocalToScreen(Vector2(0));
  Vector2 local;
  if (!background->ScreenToLocal(e.position, local)) return;
  Vector2 radius = background->Size() * 0.5f;
  if (radius.x <= 0 || radius.y <= 0) return;
  // Dividing by the half size makes a length of 1 the edge of the ring, whatever its size on
  // screen.
  Vector2 in = local / radius;
  if (axisOptions == AxisOptions::Horizontal) in.y = 0;
  if (axisOptions == AxisOptions::Vertical) in.x = 0;
  float len = std::sqrt(in.x * in.x + in.y * in.y);
  if (joystickType == JoystickType::Dynamic && len > moveThreshold) {
    // The ring follows a thumb that pulls past it.
    Vector2 pull = in / len * (len - moveThreshold) * radius;
    // With a radius of 100, a threshold of 1 and a thumb at length 1.5, the ring moves 50 units
    // towards the thumb.
    RectTransform* parent = background->ParentRect();
    Vector2 a, b;
    Vector2 moved = background->LocalToScreen(pull);
    if (parent && parent->ScreenToLocal(moved, a) && parent->ScreenToLocal(centre, b))
      background->SetAnchoredPosition(background->AnchoredPosition() + (a - b));
  }
  if (len > 1) {
    in /= len;
    len = 1;
  }
  // The dead zone also centres the handle, because its position is taken from the same vector.
  if (len < deadZone) in = Vector2(0);
  input_ = in;
  if (handle) handle->SetAnchoredPosition(in * radius * handleRange);
  onDrag.Invoke(e);
}

void Joystick::OnPointerUp(PointerEventData& e) {
  // State is cleared before onPointerUp runs, so listeners already read zero input.
  pressed_ = false;
  input_ = Vector2(0);
  if (handle) handle->SetAnchoredPosition(Vector2(0));
  if (joystickType != JoystickType::Fixed) Show(false);
  onPointerUp.Invoke(e);
}
