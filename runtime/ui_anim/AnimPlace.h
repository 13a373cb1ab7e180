#pragma once
// Where an animated object sits: a widget's anchored position (with the Transform's local z), or
// a plain object's local position. Widget positions are recomputed by the layout pass, so widget
// animations move the anchored position rather than the Transform.
#include "platform/math.h"
#include "platform/scene.h"
#include "platform/ui_rect.h"

namespace UiAnimPlace {
inline Vector3 Get(const Transform* t) {
  if (auto* rect = t->gameObject->GetComponent<RectTransform>()) {
    Vector2 p = rect->AnchoredPosition();
    return Vector3(p.x, p.y, t->LocalPosition().z);
  }
  return t->LocalPosition();
}
inline void Set(Transform* t, const Vector3& p) {
  if (auto* rect = t->gameObject->GetComponent<RectTransform>()) rect->SetAnchoredPosition(Vector2(p.x, p.y));
  else t->SetLocalPosition(p);
}
}  // namespace UiAnimPlace
