/*
 * Compares the window's shape with the design's and applies the result at start and after each
 * change of size.
 */
#include "runtime/ui_helpers/AutoMatchCanvas.h"

#include "platform/component_registry.h"

float AutoMatchCanvas::MatchFor(Vector2 screen) const {
  if (screen.y <= 0 || defaultHeight <= 0) return 0;
  // 720 by 1280 is 0.5625: a 1920 by 1080 window gives 1.78 and so 1, while 1080 by 1920 is equal
  // and gives 0.
  return screen.x / screen.y > defaultWidth / defaultHeight ? 1.0f : 0.0f;
}

void AutoMatchCanvas::Awake() { Apply(); }

void AutoMatchCanvas::Update() {
  if (UiScreen::Size() != matchedScreen) Apply();
}

void AutoMatchCanvas::Apply() {
  matchedScreen = UiScreen::Size();
  if (auto* scaler = GetComponent<CanvasScaler>()) scaler->matchWidthOrHeight = MatchFor(matchedScreen);
}

HIDEOUT_COMPONENT(AutoMatchCanvas) {
  type.Field("defaultWidth", &AutoMatchCanvas::defaultWidth);
  type.Field("defaultHeight", &AutoMatchCanvas::defaultHeight);
}
