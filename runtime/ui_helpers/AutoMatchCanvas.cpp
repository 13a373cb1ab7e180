#include "runtime/ui_helpers/AutoMatchCanvas.h"

#include "platform/component_registry.h"

float AutoMatchCanvas::MatchFor(Vector2 screen) const {
  if (screen.y <= 0 || defaultHeight <= 0) return 0;
  return screen.x / screen.y > defaultWidth / defaultHeight ? 1.0f : 0.0f;
}

void AutoMatchCanvas::Awake() {
  if (auto* scaler = GetComponent<CanvasScaler>()) scaler->matchWidthOrHeight = MatchFor(UiScreen::Size());
}

HIDEOUT_COMPONENT(AutoMatchCanvas) {
  type.Field("defaultWidth", &AutoMatchCanvas::defaultWidth);
  type.Field("defaultHeight", &AutoMatchCanvas::defaultHeight);
}
