/*
 * Polls the safe area each frame and turns it into panel anchors, touching the panel only when the
 * area or the screen size differs from the last applied pair.
 */
#include "runtime/ui_helpers/UpdateCanvasSafeSize.h"

#include "platform/component_registry.h"

void UpdateCanvasSafeSize::Awake() {
  if (!Panel) Panel = GetComponent<RectTransform>();
  Refresh();
}

void UpdateCanvasSafeSize::Update() { Refresh(); }

void UpdateCanvasSafeSize::Refresh() {
  ::Rect safe = UiScreen::SafeArea();
  const Vector2 screen = UiScreen::Size();
  if (!Panel || (safe == LastSafeArea && screen == LastScreen)) return;
  LastSafeArea = safe;
  LastScreen = screen;
  float w = screen.x, h = screen.y;
  // On a 1000 by 2000 screen, a safe area at y 100 with height 1800 gives vertical anchors 0.05
  // and 0.95.
  Panel->SetAnchors({safe.x / w, safe.y / h}, {(safe.x + safe.width) / w, (safe.y + safe.height) / h});
}

HIDEOUT_COMPONENT(UpdateCanvasSafeSize) { type.Field("Panel", &UpdateCanvasSafeSize::Panel); }
