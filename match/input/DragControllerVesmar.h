#pragma once
// The look area: a drag turns the view; an optional fire button inside it fires while held.
#include "match/input/ActionEvent.h"
#include "match/input/ScreenInputControllerVesmar.h"

class DragControllerVesmar : public ScreenInputControllerVesmar {
 public:
  Vector2 checkScreenRes{1920, 1080};  // reference resolution (authored)
  RectTransform* thumb = nullptr;      // the fire button (authored)
  bool isTouchThumb = false;
  Vector2 scale{1};                    // checkScreenRes / screen size
  Vector2 originThumbPos{0};           // the fire button's resting local position
  bool useButton = false;              // remote entry 7

  // Look delta for this frame, or zero.
  static inline ActionEvent<Vector2> OnChangeInput;
  // True on press, false on release of the fire button.
  static inline ActionEvent<bool> OnButtonPress;

  void Start() override;
  void OnBeginTouch(Vector2 pos) override;
  void OnDrag(Vector2 pos) override;
  void OnStationary(Vector2 pos) override;
  void OnEndTouch() override;

  // Reads remote entry 7 and the screen size again (also done on the first frame).
  void Configure();
};
