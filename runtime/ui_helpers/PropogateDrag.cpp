/*
 * Picks one axis when a drag begins and forwards that drag's events to the views of that axis
 * alone, so nested scroll views do not move together. OnBeginDrag sets isDragHorizontal and
 * dragging_; OnDrag and OnEndDrag do nothing unless a drag has begun, and reuse the chosen axis.
 * The axis is kept after the drag, so wheel and potential-drag events follow the last one, or the
 * vertical view before the first.
 */
#include "runtime/ui_helpers/PropogateDrag.h"

#include <cmath>

#include "platform/component_registry.h"

void PropogateDrag::OnBeginDrag(PointerEventData& e) {
  Vector2 d = e.position - e.pressPosition;
  // With no travel since the press, the event's delta decides the axis. The comparison below is
  // strict, so a tie such as (5, 5) goes to the vertical view.
  if (d == Vector2(0)) d = e.delta;
  isDragHorizontal = std::fabs(d.x) > std::fabs(d.y);
  dragging_ = true;
  if (isDragHorizontal) {
    if (scrollSnapRect) scrollSnapRect->OnBeginDrag(e);
    if (horizontalScrollView) horizontalScrollView->OnBeginDrag(e);
  } else if (verticalScrollView) {
    verticalScrollView->OnBeginDrag(e);
  }
}

void PropogateDrag::OnDrag(PointerEventData& e) {
  if (!dragging_) return;
  if (isDragHorizontal) {
    if (scrollSnapRect) scrollSnapRect->OnDrag(e);
    if (horizontalScrollView) horizontalScrollView->OnDrag(e);
  } else if (verticalScrollView) {
    verticalScrollView->OnDrag(e);
  }
}

void PropogateDrag::OnEndDrag(PointerEventData& e) {
  if (!dragging_) return;
  dragging_ = false;
  if (isDragHorizontal) {
    if (scrollSnapRect) scrollSnapRect->OnEndDrag(e);
    if (horizontalScrollView) horizontalScrollView->OnEndDrag(e);
  } else if (verticalScrollView) {
    verticalScrollView->OnEndDrag(e);
  }
}

void PropogateDrag::OnInitializePotentialDrag(PointerEventData& e) {
  if (isDragHorizontal) {
    if (horizontalScrollView) horizontalScrollView->OnInitializePotentialDrag(e);
  } else if (verticalScrollView) {
    verticalScrollView->OnInitializePotentialDrag(e);
  }
}

void PropogateDrag::OnScroll(PointerEventData& e) {
  if (isDragHorizontal) {
    if (horizontalScrollView) horizontalScrollView->OnScroll(e);
  } else if (verticalScrollView) {
    verticalScrollView->OnScroll(e);
  }
}

HIDEOUT_COMPONENT(PropogateDrag) {
  type.Field("horizontalScrollView", &PropogateDrag::horizontalScrollView);
  type.Field("scrollSnapRect", &PropogateDrag::scrollSnapRect);
  type.Field("verticalScrollView", &PropogateDrag::verticalScrollView);
}
