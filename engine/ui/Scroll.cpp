// Scroll views: dragging content inside a viewport, inertia, elastic edges, page snapping.
#include <algorithm>
#include <cmath>

#include "engine/ui/UiSystem.h"
#include "platform/time.h"
#include "platform/ui.h"

namespace {
// An axis-aligned rectangle held as two corners. A default Box has zero size at the origin, which
// is also what ContentBox returns on failure.
struct Box {
  Vector2 min{0}, max{0};
  Vector2 Size() const { return max - min; }
};

// The content's rectangle in the viewport's space.
Box ContentBox(RectTransform* content, RectTransform* view) {
  Vector2 corners[4];
  content->GetScreenCorners(corners);
  // Starts inside out, so the first corner replaces both limits.
  Box b{Vector2(1e30f), Vector2(-1e30f)};
  for (Vector2 c : corners) {
    Vector2 local;
    // One corner that cannot be converted voids the whole box.
    if (!view->ScreenToLocal(c, local)) return Box{};
    b.min = glm::min(b.min, local);
    b.max = glm::max(b.max, local);
  }
  return b;
}
Box ViewBox(RectTransform* view) {
  ::Rect r = view->GetRect();
  return {{r.x, r.y}, {r.x + r.width, r.y + r.height}};
}

// Turns a pull past the edge into a smaller visible one that keeps its sign and stays below
// viewSize. A pull of 100 in a view of 400 gives about 48.
float RubberDelta(float overStretching, float viewSize) {
  if (viewSize <= 0) return 0;
  return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize * (overStretching < 0 ? -1.0f : 1.0f);
}

// A critically damped approach of `target` taking about `smoothTime` seconds.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  // The floor keeps the division below from hitting zero when elasticity is 0.
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2 / smoothTime;
  float x = omega * dt;
  float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * e;
  float out = target + (change + temp) * e;
  // True when the step passed the target, which would show as a bounce. Going from 0 to 10 and
  // reaching 10.2 returns 10 at rest.
  if ((target - current > 0) == (out > target)) {
    out = target;
    velocity = 0;
  }
  return out;
}
}  // namespace

RectTransform* ScrollRect::Viewport() const { return viewport ? viewport : Rect(); }

// Returns the correction that brings the content back to its edges if it stood at contentPosition,
// without moving it. With a view of 0..400 and content at 50..850 the result is -50.
Vector2 ScrollRect::Overshoot(Vector2 contentPosition) const {
  if (!content) return Vector2(0);
  RectTransform* view = Viewport();
  Box c = ContentBox(content, view);
  Vector2 shift = contentPosition - content->AnchoredPosition();
  c.min += shift;
  c.max += shift;
  Box v = ViewBox(view);
  // Content smaller than the view sits where its pivot puts it.
  Vector2 excess = v.Size() - c.Size();
  // The box is widened to the view's size around the pivot. Content 300 wide in a view of 400 with
  // pivot 1 gains 100 on its low side, so it rests against the high edge.
  Vector2 pivot = content->Pivot();
  for (int a = 0; a < 2; ++a)
    if (excess[a] > 0) {
      c.min[a] -= excess[a] * pivot[a];
      c.max[a] += excess[a] * (1 - pivot[a]);
    }
  Vector2 offset(0);
  for (int a = 0; a < 2; ++a) {
    if ((a == 0 && !horizontal) || (a == 1 && !vertical)) continue;
    // The small tolerance keeps rounding errors from counting as overshoot and waking the spring.
    if (c.min[a] > v.min[a] + 1e-3f) offset[a] = v.min[a] - c.min[a];
    else if (c.max[a] < v.max[a] - 1e-3f) offset[a] = v.max[a] - c.max[a];
  }
  return offset;
}

// Dragging, wheel, inertia and paging all move the content through here, so locked axes hold and
// listeners hear only of real changes.
void ScrollRect::SetContentPosition(Vector2 position) {
  if (!content) return;
  Vector2 now = content->AnchoredPosition();
  if (!horizontal) position.x = now.x;
  if (!vertical) position.y = now.y;
  if (position == now) return;
  content->SetAnchoredPosition(position);
  onValueChanged.Invoke(NormalizedPosition());
}

Vector2 ScrollRect::NormalizedPosition() const {
  if (!content) return Vector2(0);
  RectTransform* view = Viewport();
  Box c = ContentBox(content, view);
  Box v = ViewBox(view);
  Vector2 out;
  for (int a = 0; a < 2; ++a) {
    float room = c.Size()[a] - v.Size()[a];
    // Without room to scroll the ratio would divide by about zero, so the answer is just one end
    // or the other.
    if (room <= 1e-3f) out[a] = v.min[a] > c.min[a] + 1e-3f ? 1.0f : 0.0f;
    else out[a] = (v.min[a] - c.min[a]) / room;
  }
  return out;
}

void ScrollRect::SetNormalizedPosition(Vector2 value) {
  if (!content) return;
  RectTransform* view = Viewport();
  Box c = ContentBox(content, view);
  Box v = ViewBox(view);
  Vector2 position = content->AnchoredPosition();
  for (int a = 0; a < 2; ++a) {
    float room = c.Size()[a] - v.Size()[a];
    // The inverse of NormalizedPosition: for value 0.5 and 600 of room, the content's low edge
    // belongs 300 below the view's.
    float wantMin = v.min[a] - value[a] * room;
    position[a] += wantMin - c.min[a];
  }
  // Leftover speed would carry the content away from the requested place in the next LateUpdate.
  velocity = Vector2(0);
  SetContentPosition(position);
}
void ScrollRect::SetHorizontalNormalizedPosition(float value) {
  SetNormalizedPosition({value, NormalizedPosition().y});
}
void ScrollRect::SetVerticalNormalizedPosition(float value) {
  SetNormalizedPosition({NormalizedPosition().x, value});
}

// A press stops coasting content even if no drag follows.
void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity = Vector2(0); }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  if (!content || !IsActiveAndEnabled()) return;
  if (!Viewport()->ScreenToLocal(e.position, pointerStart_)) return;
  contentStart_ = content->AnchoredPosition();
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
  if (!dragging_ || !content) return;
  Vector2 local;
  if (!Viewport()->ScreenToLocal(e.position, local)) return;
  // Measured from the start of the drag, not from the last event, so errors do not add up and
  // returning the pointer returns the content.
  Vector2 position = contentStart_ + (local - pointerStart_);
  Vector2 offset = Overshoot(position);
  // First puts the content at the edge; an elastic view then gives back part of the pull. In a
  // view of 400, 100 too far becomes about 48, while other movement types stay at the edge.
  position += offset;
  if (movementType == ScrollMovementType::Elastic) {
    Vector2 view = ViewBox(Viewport()).Size();
    for (int a = 0; a < 2; ++a)
      if (offset[a] != 0) position[a] -= RubberDelta(offset[a], view[a]);
  }
  SetContentPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::OnScroll(PointerEventData& e) {
  if (!content) return;
  Vector2 delta = e.scrollDelta;
  delta.y *= -1;
  // A view with one axis takes the stronger wheel component, so an ordinary vertical wheel also
  // moves a horizontal list.
  if (vertical && !horizontal) {
    if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
    delta.x = 0;
  }
  if (horizontal && !vertical) {
    if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
    delta.y = 0;
  }
  Vector2 position = content->AnchoredPosition() + delta * scrollSensitivity;
  if (movementType == ScrollMovementType::Clamped) position += Overshoot(position);
  SetContentPosition(position);
}

void ScrollRect::LateUpdate() {
  if (!content) return;
  // Unscaled time keeps scrolling alive while game time is slowed or paused.
  float dt = Time::UnscaledDeltaTime();
  if (dt <= 0) return;
  Vector2 position = content->AnchoredPosition();
  Vector2 offset = Overshoot(position);
  if (!dragging_ && (offset != Vector2(0) || velocity != Vector2(0))) {
    for (int a = 0; a < 2; ++a) {
      if (movementType == ScrollMovementType::Elastic && offset[a] != 0) {
        float speed = velocity[a];
        position[a] = SmoothDamp(position[a], position[a] + offset[a], speed, elasticity, dt);
        if (std::fabs(speed) < 1) speed = 0;
        velocity[a] = speed;
      } else if (inertia) {
        // Raising the rate to dt makes the slowdown independent of frame rate: at rate 0.1, a
        // speed of 1000 falls to about 316 after half a second, in one step or many.
        velocity[a] *= std::pow(decelerationRate, dt);
        if (std::fabs(velocity[a]) < 1) velocity[a] = 0;
        position[a] += velocity[a] * dt;
      } else {
        velocity[a] = 0;
      }
    }
    if (movementType == ScrollMovementType::Clamped) {
      Vector2 o = Overshoot(position);
      position += o;
      // An axis that hit its edge loses its speed, or it would keep pushing against it.
      for (int a = 0; a < 2; ++a)
        if (o[a] != 0) velocity[a] = 0;
    }
    SetContentPosition(position);
  }
  // Estimates the release speed during the drag, blending a fifth of the way to the newest reading
  // at dt = 0.02. hasPrev_ skips the first frame, which has nothing to compare with.
  if (dragging_ && inertia && hasPrev_) {
    Vector2 now = (position - prevPosition_) / dt;
    velocity = velocity + (now - velocity) * std::min(1.0f, dt * 10);
  }
  // Read again because SetContentPosition may have moved the content since position was taken.
  prevPosition_ = content->AnchoredPosition();
  hasPrev_ = true;
}

// ---------------------------------------------------------------------------------------------
// ScrollSnapRect

ScrollRect* ScrollSnapRect::Scroll() const { return GetComponent<ScrollRect>(); }
// Horizontal wins when both axes are enabled or no ScrollRect is present.
bool ScrollSnapRect::Horizontal() const {
  ScrollRect* s = Scroll();
  return !s || s->horizontal;
}

int ScrollSnapRect::PageCount() const {
  ScrollRect* s = Scroll();
  if (!s || !s->content) return 0;
  int n = 0;
  for (Transform* c : s->content->transform->Children())
    if (c->gameObject->ActiveSelf()) ++n;
  return n;
}

void ScrollSnapRect::Refresh() {
  ScrollRect* s = Scroll();
  if (!s || !s->content) return;
  int n = PageCount();
  RectTransform* content = s->content;
  // A layout group on the content places the pages itself, so they are arranged here only without
  // one.
  if (!content->parts.layoutGroup) {
    Vector2 view = s->Viewport()->Size();
    bool h = Horizontal();
    int k = 0;
    for (Transform* c : content->transform->Children()) {
      if (!c->gameObject->ActiveSelf()) continue;
      auto* page = c->gameObject->GetComponent<RectTransform>();
      if (!page) continue;
      if (h) {
        page->SetAnchors({0, 0}, {0, 1});
        page->SetSizeDelta({view.x, 0});
        // Page k covers view.x * k to view.x * (k + 1), and the pivot picks the point inside. With
        // width 400 and pivot 0.5, page 2 lies at 1000.
        page->SetAnchoredPosition({view.x * (k + page->Pivot().x), 0});
      } else {
        page->SetAnchors({0, 1}, {1, 1});
        page->SetSizeDelta({0, view.y});
        // Measured down from the top: with height 300 and pivot 0.5, page 1 lies at -450.
        page->SetAnchoredPosition({0, -view.y * (k + 1 - page->Pivot().y)});
      }
      ++k;
    }
    // The size delta comes on top of the anchored span. Three pages of 400 under fully stretched
    // anchors need 1200 - 400 = 800.
    if (h) content->SetSizeDelta({view.x * std::max(n, 1) - (content->AnchorMax().x - content->AnchorMin().x) * view.x,
                                  content->SizeDelta().y});
    else content->SetSizeDelta({content->SizeDelta().x,
                                view.y * std::max(n, 1) - (content->AnchorMax().y - content->AnchorMin().y) * view.y});
  }
  knownPages_ = n;
  if (currentPage_ >= n) currentPage_ = std::max(0, n - 1);
}

float ScrollSnapRect::PagePosition(int page) const {
  int n = PageCount();
  // A single page has no range to divide by; it rests at the left or the top.
  if (n <= 1) return Horizontal() ? 0.0f : 1.0f;
  float t = static_cast<float>(page) / static_cast<float>(n - 1);
  return Horizontal() ? t : 1 - t;  // vertical pages run from the top
}

int ScrollSnapRect::NearestPage() const {
  ScrollRect* s = Scroll();
  int n = PageCount();
  if (!s || n <= 1) return 0;
  float p = Horizontal() ? s->HorizontalNormalizedPosition() : 1 - s->VerticalNormalizedPosition();
  // With 5 pages, 0.6 gives 2.4 and so page 2. The clamp covers elastic overshoot outside 0..1.
  return std::clamp(static_cast<int>(std::lround(p * (n - 1))), 0, n - 1);
}

// An instant move happens here; otherwise only the target is set and LateUpdate eases toward it.
// Out-of-range pages are clamped, so stepping past an end is harmless.
void ScrollSnapRect::GoToPage(int page, bool instant) {
  ScrollRect* s = Scroll();
  int n = PageCount();
  page = std::clamp(page, 0, std::max(0, n - 1));
  if (s) s->StopMovement();
  target_ = PagePosition(page);
  bool changed = page != currentPage_;
  currentPage_ = page;
  if (instant && s) {
    if (Horizontal()) s->SetHorizontalNormalizedPosition(target_);
    else s->SetVerticalNormalizedPosition(target_);
    lerping_ = false;
  } else {
    lerping_ = true;
  }
  if (prevButton) prevButton->gameObject->SetActive(currentPage_ > 0);
  if (nextButton) nextButton->gameObject->SetActive(currentPage_ < n - 1);
  // Invoked last, so listeners see the new page and button states.
  if (changed) onPageChanged.Invoke(currentPage_);
}

void ScrollSnapRect::Start() {
  Refresh();
  // Keeps a repeated Start from adding the listeners twice, which would skip pages.
  if (!hooked_) {
    hooked_ = true;
    if (prevButton) prevButton->onClick.AddListener([this] { PreviousPage(); });
    if (nextButton) nextButton->onClick.AddListener([this] { NextPage(); });
  }
  // No real page is -1, so GoToPage reports the starting page as a change.
  currentPage_ = -1;
  Canvas::ForceUpdateCanvases();
  GoToPage(startingPage, true);
}

void ScrollSnapRect::LateUpdate() {
  ScrollRect* s = Scroll();
  if (!s) return;
  if (PageCount() != knownPages_) {
    // Pages were shown or hidden (a shop tab with fewer items): line them up, stay in range.
    int page = currentPage_;
    Refresh();
    Canvas::ForceUpdateCanvases();
    // Forces the change event even if the page number stays the same, since the set of pages is
    // different.
    currentPage_ = -1;
    GoToPage(page, true);
  }
  if (!lerping_) return;
  s->StopMovement();
  float now = Horizontal() ? s->HorizontalNormalizedPosition() : s->VerticalNormalizedPosition();
  float t = std::min(1.0f, decelerationRate * Time::UnscaledDeltaTime());
  // Covers a share of the remaining distance each frame: 20% at rate 10 and dt = 0.02.
  float next = now + (target_ - now) * t;
  int n = PageCount();
  // Multiplying by n - 1 turns the gap into pages, so the snap threshold is 0.0025 of a page
  // however many there are.
  if (std::fabs(target_ - next) * std::max(1, n - 1) < 0.0025f) {
    next = target_;
    lerping_ = false;
  }
  if (Horizontal()) s->SetHorizontalNormalizedPosition(next);
  else s->SetVerticalNormalizedPosition(next);
}

void ScrollSnapRect::OnBeginDrag(PointerEventData& e) {
  lerping_ = false;
  dragStartTime_ = Time::UnscaledTime();
  dragStartPosition_ = Horizontal() ? e.position.x : e.position.y;
}

void ScrollSnapRect::OnDrag(PointerEventData&) { lerping_ = false; }

void ScrollSnapRect::OnEndDrag(PointerEventData& e) {
  float moved = (Horizontal() ? e.position.x : e.position.y) - dragStartPosition_;
  float scale = Rect()->CanvasScale();
  // Pixels become canvas units: 300 pixels at scale 2 count as 150.
  moved /= scale > 0 ? scale : 1;
  double elapsed = Time::UnscaledTime() - dragStartTime_;
  if (elapsed < fastSwipeThresholdTime && std::fabs(moved) > fastSwipeThresholdDistance) {
    // Dragging left (or up, on vertical pages) brings the next page in.
    bool next = Horizontal() ? moved < 0 : moved > 0;
    // A flick steps from the page where the drag began, even if the content hardly moved.
    GoToPage(currentPage_ + (next ? 1 : -1));
  } else {
    GoToPage(NearestPage());
  }
}
