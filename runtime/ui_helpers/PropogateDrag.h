#pragma once
// Routes drags on nested scroll views: a drag that starts more horizontal than vertical goes to
// the page view and the horizontal scroll view, otherwise to the vertical scroll view, until it
// ends.
#include "platform/ui.h"

class PropogateDrag : public Component,
                      public IBeginDragHandler,
                      public IDragHandler,
                      public IEndDragHandler,
                      public IInitializePotentialDragHandler,
                      public IScrollHandler {
 public:
  ScrollRect* horizontalScrollView = nullptr;
  ScrollSnapRect* scrollSnapRect = nullptr;
  ScrollRect* verticalScrollView = nullptr;
  bool isDragHorizontal = false;

  void SetVerticalScroll(ScrollRect* view) { verticalScrollView = view; }

  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnScroll(PointerEventData& e) override;

 private:
  bool dragging_ = false;
};
