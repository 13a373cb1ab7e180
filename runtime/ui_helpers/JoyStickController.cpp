/*
 * Receives the pointer events for a touch area and passes them on to a joystick widget, which it
 * first moves under the finger. Each frame it reads the joystick's axes and sends them to the
 * listeners of OnChangeMoveInput. The last event is kept so that the stick can be let go when the
 * area is disabled or the application pauses.
 */
#include "runtime/ui_helpers/JoyStickController.h"

#include "platform/component_registry.h"
#include "platform/log.h"
#include "platform/virtual_camera.h"

void JoyStickController::Awake() {
  UiBehaviour::Awake();
  // References set in the scene are kept; only empty ones are filled in.
  if (!JoyStickRect) JoyStickRect = Rect();
  if (JoyStickMain) {
    joystick = JoyStickMain->GetComponent<Joystick>();
    if (!JoyStickParent) JoyStickParent = JoyStickMain->GetComponent<RectTransform>();
  }
  camera = CameraLens::Main();
  canvas = GetComponentInParent<Canvas>();
  if (joystick) {
    joystick->onPointerUp.AddListener([this](const PointerEventData&) { OnPointerUpCallback(); });
    joystick->onPointerDown.AddListener([this](const PointerEventData&) { OnPointerDownCallback(); });
    joystick->onDrag.AddListener([this](const PointerEventData&) { OnDragCallback(); });
  }
  Init();
  // The widget takes its input from this area only: its pictures stop catching fingers themselves.
  if (JoyStickMain) {
    std::vector<Graphic*> graphics;
    JoyStickMain->GetComponentsInChildren<Graphic>(graphics, true);
    for (Graphic* g : graphics) g->raycastTarget = false;
  }
}

void JoyStickController::Update() {
  // The axes are read only when somebody listens; with listeners, the values go out each frame,
  // changed or not.
  if (!joystick || OnChangeMoveInput.ListenerCount() == 0) return;
  OnChangeMoveInput.Invoke(joystick->Horizontal(), joystick->Vertical());
}

void JoyStickController::OnPointerDown(PointerEventData& eventData) {
  isTouch = true;
  // Kept because ReleaseWidget has no event of its own to send.
  lastEvent_ = eventData;
  // The widget goes where the thumb landed.
  auto* widget = JoyStickMain ? JoyStickMain->GetComponent<RectTransform>() : nullptr;
  RectTransform* parent = widget ? widget->ParentRect() : nullptr;
  Vector2 here, there;
  // Both points are taken into the parent's space, so their difference can be added to the
  // anchored position: a finger at (120, 40) and a widget at (100, 10) shift it by (20, 30). If
  // either conversion fails the widget stays put, but the press still goes through.
  if (parent && parent->ScreenToLocal(eventData.position, here) &&
      parent->ScreenToLocal(widget->LocalToScreen(Vector2(0)), there))
    widget->SetAnchoredPosition(widget->AnchoredPosition() + (here - there));
  // Passed on after the move, so that the joystick handles the press with the widget already in
  // its new place.
  if (joystick) joystick->OnPointerDown(eventData);
}

void JoyStickController::OnDrag(PointerEventData& eventData) {
  // Ignores drags that do not belong to a press taken here, or whose press was ended by a pause.
  if (!isTouch) return;
  lastEvent_ = eventData;
  if (joystick) joystick->OnDrag(eventData);
}

void JoyStickController::OnPointerUp(PointerEventData& eventData) {
  if (!isTouch) return;
  if (joystick) joystick->OnPointerUp(eventData);
  isTouch = false;
}

void JoyStickController::ReleaseWidget() {
  if (!joystick) return;
  // Works on a copy, as the handler takes a reference it may change.
  PointerEventData up = lastEvent_;
  joystick->OnPointerUp(up);
}

void JoyStickController::OnDisable() {
  Log::Info("[JoyStickController] disabled");
  // The finger may still be down; without this the joystick would not be told that the press is
  // over.
  ReleaseWidget();
  UiBehaviour::OnDisable();
}

void JoyStickController::OnApplicationPause(bool paused) {
  // Only going into pause ends the touch; on return the player has to press again.
  if (!paused) return;
  ReleaseWidget();
  isTouch = false;
}

HIDEOUT_COMPONENT(JoyStickController) {
  type.Field("JoyStickMain", &JoyStickController::JoyStickMain);
  type.Field("JoyStickParent", &JoyStickController::JoyStickParent);
  type.Field("JoyStickRect", &JoyStickController::JoyStickRect);
}
