#pragma once
// Arrows that show more content lies that way in a scroll view. Despite their names the
// "horizontal" one works on the vertical axis (up and down arrows) and the "vertical" one on the
// horizontal axis (left and right arrows).
#include "platform/scene.h"
#include "platform/sequence.h"

class ScrollRect;
class RectTransform;

class HorizontalScrollArrowControllerVesmar : public Component {
 public:
  GameObject* upArrow = nullptr;
  GameObject* downArrow = nullptr;
  ScrollRect* scrollRect = nullptr;
  RectTransform* content = nullptr;
  RectTransform* scrollRectTrans = nullptr;

  void Start() override;
  void OnDestroy() override;
  void OnScroll(float y);

 private:
  bool Overflows() const;  // content more than 10 units taller than the view
  Sequence FirstShow();
  int token = 0;
};

class VerticalScrollArrowControllerVesmar : public Component {
 public:
  GameObject* leftArrow = nullptr;
  GameObject* rightArrow = nullptr;
  ScrollRect* scrollRect = nullptr;
  RectTransform* content = nullptr;
  RectTransform* scrollRectTrans = nullptr;

  void Start() override;
  void OnEnable() override;
  void OnDestroy() override;
  void OnScroll(float x);

 private:
  bool Overflows() const;  // content more than 10 units wider than the view
  Sequence ShowNextFrame();
  int token = 0;
};
