/*
 * Toggles pairs of arrows as a scroll view moves. Each controller subscribes to its view in Start,
 * passes one axis of the position to OnScroll, and uses the kept token to unsubscribe in
 * OnDestroy. Before any scrolling is reported, a short sequence sets the first look as for a view
 * standing at its top or left end. Overflows decides in both cases whether arrows are needed at
 * all.
 */
#include "screens/home/ScrollArrowControllersVesmar.h"

#include "platform/component_registry.h"
#include "platform/ui.h"
#include "platform/ui_rect.h"

namespace {
// The comparison is strict: content of 510 in a view of 500 shows no arrow, content of 511 does.
constexpr float OVERFLOW_MARGIN = 10;

void Show(GameObject* arrow, bool shown) {
  if (arrow) arrow->SetActive(shown);
}
}  // namespace

HIDEOUT_COMPONENT(HorizontalScrollArrowControllerVesmar) {
  using C = HorizontalScrollArrowControllerVesmar;
  type.Field("upArrow", &C::upArrow);
  type.Field("downArrow", &C::downArrow);
  type.Field("scrollRect", &C::scrollRect);
  type.Field("content", &C::content);
  type.Field("scrollRectTrans", &C::scrollRectTrans);
}

HIDEOUT_COMPONENT(VerticalScrollArrowControllerVesmar) {
  using C = VerticalScrollArrowControllerVesmar;
  type.Field("leftArrow", &C::leftArrow);
  type.Field("rightArrow", &C::rightArrow);
  type.Field("scrollRect", &C::scrollRect);
  type.Field("content", &C::content);
  type.Field("scrollRectTrans", &C::scrollRectTrans);
}

// ---- vertical axis

bool HorizontalScrollArrowControllerVesmar::Overflows() const {
  // A missing content or view counts as no overflow, which keeps both arrows hidden.
  return content && scrollRectTrans && content->Size().y - scrollRectTrans->Size().y > OVERFLOW_MARGIN;
}

void HorizontalScrollArrowControllerVesmar::Start() {
  // The listener captures this, so it must not outlive the component; OnDestroy removes it. A
  // token of 0 means not subscribed.
  if (scrollRect && !token) token = scrollRect->onValueChanged.AddListener([this](Vector2 p) { OnScroll(p.y); });
  StartSequence(FirstShow());
}

Sequence HorizontalScrollArrowControllerVesmar::FirstShow() {
  // Sizes are read one frame later, so that content filled or laid out during this frame is
  // counted.
  co_await NextFrame();
  Show(upArrow, false);
  Show(downArrow, Overflows());
}

void HorizontalScrollArrowControllerVesmar::OnScroll(float y) {
  if (!Overflows()) {
    Show(upArrow, false);
    Show(downArrow, false);
    return;
  }
  // Here y is 1 at the top and 0 at the bottom. At 0.9 only the down arrow shows, at 0.5 both, at
  // 0.1 only the up arrow.
  Show(upArrow, y < 0.8f);
  Show(downArrow, y > 0.2f);
}

void HorizontalScrollArrowControllerVesmar::OnDestroy() {
  if (scrollRect && token) scrollRect->onValueChanged.RemoveListener(token);
  token = 0;
}

// ---- horizontal axis

bool VerticalScrollArrowControllerVesmar::Overflows() const {
  return content && scrollRectTrans && content->Size().x - scrollRectTrans->Size().x > OVERFLOW_MARGIN;
}

void VerticalScrollArrowControllerVesmar::Start() {
  if (scrollRect && !token) token = scrollRect->onValueChanged.AddListener([this](Vector2 p) { OnScroll(p.x); });
}

// Runs at each enabling, not just once as FirstShow does, so content that changed while the view
// was hidden gets fresh arrows.
void VerticalScrollArrowControllerVesmar::OnEnable() { StartSequence(ShowNextFrame()); }

Sequence VerticalScrollArrowControllerVesmar::ShowNextFrame() {
  co_await NextFrame();
  const bool more = Overflows();
  Show(leftArrow, false);
  Show(rightArrow, more);
}

void VerticalScrollArrowControllerVesmar::OnScroll(float x) {
  if (!Overflows()) {
    Show(leftArrow, false);
    Show(rightArrow, false);
    return;
  }
  // Here x is 0 at the left end and 1 at the right. At 0.97 only the left arrow shows, at 0.5 both
  // do.
  Show(rightArrow, x < 0.95f);
  Show(leftArrow, x > 0.05f);
}

void VerticalScrollArrowControllerVesmar::OnDestroy() {
  if (scrollRect && token) scrollRect->onValueChanged.RemoveListener(token);
  // Clearing the token makes a second call harmless and lets a later Start subscribe again.
  token = 0;
}
