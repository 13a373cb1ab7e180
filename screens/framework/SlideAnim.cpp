/*
 * Slides rootMotion between its resting position and a point one screen width or height away. Open
 * and Close first make sure the resting position is known, then hand Move a start and an end. Move
 * replaces a slide still in progress and calls `finish` when the new one completes.
 */
#include "screens/framework/SlideAnim.h"

#include <string>

#include "platform/component_registry.h"
#include "platform/log.h"
#include "platform/ui_rect.h"
#include "runtime/ui_anim/EaseField.h"


HIDEOUT_COMPONENT(SlideAnim) {
  type.Field("openDirection", &SlideAnim::openDirection);
  type.Field("closeDirection", &SlideAnim::closeDirection);
  EaseField(type, "openEase", &SlideAnim::openEase);
  EaseField(type, "closeEase", &SlideAnim::closeEase);
  type.Field("rootMotion", &SlideAnim::rootMotion);
  type.Field("timeMove", &SlideAnim::timeMove);
}

// The counter gives each instance its own identifier, "SlideAnim#1", "SlideAnim#2" and so on, so
// killing one component's slide leaves the others running.
SlideAnim::SlideAnim() {
  static int serial = 0;
  tweenId = "SlideAnim#" + std::to_string(++serial);
}

void SlideAnim::Awake() { CaptureRest(); }

// Takes the position only once: a reading after a slide could find the content off screen and make
// that its resting place. While no rootMotion is found, nothing is marked as captured and the next
// call tries again.
void SlideAnim::CaptureRest() {
  if (restCaptured) return;
  if (!rootMotion) rootMotion = GetComponent<RectTransform>();
  if (!rootMotion) return;
  restCaptured = true;
  Vector2 p = rootMotion->AnchoredPosition();
  rootAnchorPosition = Vector3(p.x, p.y, 0);
}

void SlideAnim::OnDestroy() { Tweens::Kill(TweenId()); }

Vector2 SlideAnim::GetPosition(SlideAnimDirection direction) const {
  switch (direction) {
    case SlideAnimDirection::Left: return {-UiScreen::Width(), 0};
    case SlideAnimDirection::Right: return {UiScreen::Width(), 0};
    case SlideAnimDirection::Up: return {0, UiScreen::Height()};
    default: return {0, -UiScreen::Height()};
  }
}

void SlideAnim::Move(Vector2 from, Vector2 to, Ease ease, std::function<void()> finish) {
  // Without this, an Open during a Close would leave two tweens writing the same position.
  Tweens::Kill(TweenId());
  if (!rootMotion) {
    Log::Error("[SlideAnim] " + gameObject->name + ": no rootMotion to slide");
    // Completion is still reported, so a caller waiting on `finish` is not left hanging.
    if (finish) finish();
    return;
  }
  rootMotion->SetAnchoredPosition(from);
  RectTransform* rect = rootMotion;
  Tweens::To([rect] { return rect->AnchoredPosition(); }, [rect](Vector2 p) { rect->SetAnchoredPosition(p); }, to,
             timeMove)
      .SetEase(ease)
      .SetUpdate(true)
      .SetId(TweenId())
      .OnComplete([finish = std::move(finish)] {
        if (finish) finish();
      });
}

void SlideAnim::Open(std::function<void()> finish) {
  CaptureRest();
  Move(GetPosition(openDirection), Vector2(rootAnchorPosition.x, rootAnchorPosition.y), openEase, std::move(finish));
}

void SlideAnim::Close(std::function<void()> finish) {
  CaptureRest();
  Move(Vector2(rootAnchorPosition.x, rootAnchorPosition.y), GetPosition(closeDirection), closeEase, std::move(finish));
}
