/*
 * Supplies the touch regions with hit testing, screen-to-local conversion and empty default
 * handlers for the finger phases.
 */
#include "match/input/ScreenInputControllerVesmar.h"

#include "platform/component_registry.h"
#include "platform/ui_rect.h"

void ScreenInputControllerVesmar::OnBeginTouch(Vector2) {}
void ScreenInputControllerVesmar::OnDrag(Vector2) {}
void ScreenInputControllerVesmar::OnStationary(Vector2) {}
void ScreenInputControllerVesmar::OnEndTouch() {}

bool ScreenInputControllerVesmar::CheckTouchRect(Vector2 pos) const {
  return rect && rect->ContainsScreenPoint(pos);
}

Vector2 ScreenInputControllerVesmar::ToLocal(Vector2 pos) const {
  Vector2 local = pos;
  // A failed conversion may have changed local, so the screen point is put back.
  if (rect && !rect->ScreenToLocal(pos, local)) local = pos;
  return local;
}

HIDEOUT_COMPONENT(ScreenInputControllerVesmar) { type.Field("rect", &ScreenInputControllerVesmar::rect); }
