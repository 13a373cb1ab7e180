#pragma once
// Base of the joystick input component: takes the pointer events of its own area, moves the
// joystick widget under the thumb and forwards the events to it; publishes the widget's input
// every frame.
#include "platform/joystick.h"
#include "platform/ui.h"

class CameraLens;

class JoyStickController : public UiBehaviour,
                           public IPointerDownHandler,
                           public IPointerUpHandler,
                           public IDragHandler {
 public:
  GameObject* JoyStickMain = nullptr;     // the joystick widget's object (authored)
  RectTransform* JoyStickParent = nullptr;  // the widget's parent rectangle (found when not set)
  RectTransform* JoyStickRect = nullptr;    // this component's area (found when not set)
  Joystick* joystick = nullptr;
  Canvas* canvas = nullptr;
  CameraLens* camera = nullptr;
  bool isTouch = false;

  // Horizontal and vertical input, raised every frame while it has listeners.
  static inline UiEvent<float, float> OnChangeMoveInput;

  void Awake() override;
  void Update() override;
  void OnDisable() override;
  void OnApplicationPause(bool paused) override;

  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  virtual void Init() {}
  virtual void OnPointerUpCallback() {}
  virtual void OnPointerDownCallback() {}
  virtual void OnDragCallback() {}

 private:
  // Sends the widget a pointer-up at its centre so no input is left behind.
  void ReleaseWidget();
  PointerEventData lastEvent_;
};
