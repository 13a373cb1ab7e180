/*
 * Starts one endless linear tween on the widget's anchored position and kills it when the
 * component goes away.
 */
#include "runtime/ui_anim/BGLoop.h"

#include "platform/component_registry.h"
#include "platform/log.h"
#include "platform/tween.h"
#include "platform/ui_rect.h"

HIDEOUT_COMPONENT(BGLoop) { type.Field("timeMove", &BGLoop::timeMove); }

// The tween holds a raw pointer to the widget, so it must not outlive this object.
void BGLoop::OnDestroy() { Tweens::Kill(static_cast<const void*>(this)); }

void BGLoop::Start() {
  auto* rect = GetComponent<RectTransform>();
  if (!rect) {
    Log::Error("[BGLoop] " + gameObject->name + " is not a widget (no RectTransform)");
    return;
  }
  // The height is read once: 800 gives an end point of (0, -800), and a later resize does not
  // change it.
  Tweens::To([rect] { return rect->AnchoredPosition(); }, [rect](Vector2 p) { rect->SetAnchoredPosition(p); },
             Vector2(0, -rect->Size().y), timeMove)
      .SetEase(Ease::Linear)
      .SetLoops(-1, LoopType::Restart)
      .SetUpdate(true)
      .SetTarget(this);
}
