#include "runtime/ui_helpers/UpdateCanvasSafeSize.h"

#include "platform/component_registry.h"

void UpdateCanvasSafeSize::Awake() {
  if (!Panel) Panel = GetComponent<RectTransform>();
  Refresh();
}

void UpdateCanvasSafeSize::Update() { Refresh(); }

void UpdateCanvasSafeSize::Refresh() {
  ::Rect safe = UiScreen::SafeArea();
  if (!Panel || safe == LastSafeArea) return;
  LastSafeArea = safe;
  float w = UiScreen::Width(), h = UiScreen::Height();
  Panel->SetAnchors({safe.x / w, safe.y / h}, {(safe.x + safe.width) / w, (safe.y + safe.height) / h});
}

HIDEOUT_COMPONENT(UpdateCanvasSafeSize) { type.Field("Panel", &UpdateCanvasSafeSize::Panel); }
