#pragma once
// Keeps a panel's anchors on the window's safe area.
#include "platform/ui.h"

class UpdateCanvasSafeSize : public Component {
 public:
  RectTransform* Panel = nullptr;  // the object's own rectangle when not set
  Rect LastSafeArea{0, 0, 0, 0};
  Vector2 LastScreen{0, 0};  // anchors are fractions of the screen: a resize with the same safe area moves them too

  void Awake() override;
  void Update() override;
  // Applies the safe area when it (or the screen size) changed since the last call.
  void Refresh();
};
