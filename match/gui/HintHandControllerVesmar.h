#pragma once
// A hand that moves back and forth over a control to show where to press.
#include "platform/scene.h"
#include "platform/tween.h"
#include "platform/ui_rect.h"

class HintHandControllerVesmar : public Component {
 public:
  // Authored.
  Vector2 startPos{0};
  Vector2 endPos{0};
  RectTransform* rectTrans = nullptr;
  float moveTime = 1;
  float totalShowTime = 0;
  bool isTimeScale = false;

  TweenRef moveTween;
  TweenRef hideCall;

  void OnEnable() override;
  void OnDisable() override;
};
