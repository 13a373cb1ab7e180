/*
 * Turns a finger's travel across the look area into per-call look deltas, scaled to a reference
 * resolution. A touch that begins on the optional fire button also holds fire, and the button
 * follows the finger until the touch ends. Configure must run first, since it sets the scale and
 * the button's resting place.
 */
#include "match/input/DragControllerVesmar.h"

#include "platform/component_registry.h"
#include "platform/ui_rect.h"
#include "match/input/RemoteSwitchesVesmar.h"

void DragControllerVesmar::Start() { Configure(); }

void DragControllerVesmar::Configure() {
  useButton = RemoteSwitchesVesmar::Get(RemoteSwitchesVesmar::USE_DRAG_BUTTON);
  if (thumb) {
    thumb->gameObject->SetActive(useButton);
    Vector3 p = thumb->transform->LocalPosition();
    // Whatever position the button has now is the one OnEndTouch restores.
    originThumbPos = Vector2(p.x, p.y);
  }
  Vector2 screen = UiScreen::Size();
  // A 960x540 screen against 1920x1080 gives (2, 2), so 10 units of drag report 20. A zero
  // dimension falls back to 1.
  scale = Vector2(screen.x > 0 ? checkScreenRes.x / screen.x : 1, screen.y > 0 ? checkScreenRes.y / screen.y : 1);
}

namespace {
void PlaceAt(RectTransform* widget, Vector2 local) {
  if (!widget) return;
  Vector3 p = widget->transform->LocalPosition();
  widget->transform->SetLocalPosition(Vector3(local.x, local.y, p.z));
}
}  // namespace

void DragControllerVesmar::OnBeginTouch(Vector2 pos) {
  Vector2 p = ToLocal(pos);
  if (useButton && thumb && thumb->ContainsScreenPoint(pos)) {
    isTouchThumb = true;
    OnButtonPress(true);
    PlaceAt(thumb, p);
  } else {
    isTouchThumb = false;
  }
  prePos = p;
  OnChangeInput(Vector2(0));
}

void DragControllerVesmar::OnDrag(Vector2 pos) {
  Vector2 q = ToLocal(pos);
  // The fire button follows the thumb, so dragging it also turns the view.
  if (isTouchThumb) PlaceAt(thumb, q);
  OnChangeInput(Vector2((q.x - prePos.x) * scale.x, (q.y - prePos.y) * scale.y));
  // Moving the reference point makes each delta incremental: x going 100, 110, 115 reports 10,
  // then 5, before scaling.
  prePos = q;
}

void DragControllerVesmar::OnStationary(Vector2) { OnChangeInput(Vector2(0)); }

void DragControllerVesmar::OnEndTouch() {
  // The flag keeps a call without a held button from sending a fire release.
  if (useButton && isTouchThumb) {
    isTouchThumb = false;
    OnButtonPress(false);
    PlaceAt(thumb, originThumbPos);
  }
  OnChangeInput(Vector2(0));
}

HIDEOUT_COMPONENT(DragControllerVesmar) {
  type.Field("rect", &ScreenInputControllerVesmar::rect);
  type.Field("checkScreenRes", &DragControllerVesmar::checkScreenRes);
  type.Field("thumb", &DragControllerVesmar::thumb);
}
