#pragma once
// Base of the touch regions: an authored screen rectangle whose finger phases the router feeds in.
#include "platform/math.h"
#include "platform/scene.h"

class RectTransform;

class ScreenInputControllerVesmar : public Component {
 public:
  RectTransform* rect = nullptr;  // the region's area on screen (authored)
  Vector2 prePos{0};              // last touch point, in the region's local coordinates

  // `pos` is a screen point (window pixels). The base does nothing.
  virtual void OnBeginTouch(Vector2 pos);
  virtual void OnDrag(Vector2 pos);
  virtual void OnStationary(Vector2 pos);
  virtual void OnEndTouch();

  // True when the screen point lies in `rect`.
  bool CheckTouchRect(Vector2 pos) const;

 protected:
  // A screen point in the local space of `rect` (relative to its pivot); `pos` itself without one.
  Vector2 ToLocal(Vector2 pos) const;
};
