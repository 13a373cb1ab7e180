#pragma once
// A hopping badge: up by MoveDistance while un-squashing from OriginalScale to TargetScale, and
// back, endlessly on unscaled time.
#include "platform/math.h"
#include "platform/scene.h"
#include "platform/tween.h"

class NotificationAnim : public Component {
 public:
  bool autoPlay = false;
  float TimeMove = 0.5f;
  float MoveDistance = 10;
  Vector3 OriginalScale{2, 0.5f, 1};
  Vector3 TargetScale{1, 1, 1};
  Ease MoveEase = Ease::OutBack;
  Ease ScaleEase = Ease::OutQuad;
  Vector3 originalPos{0, 0, 0};  // place taken when created (a widget's anchored position)

  void Play();
  // Ends the hop: TargetScale at the remembered position.
  void Stop();

  void Awake() override;
  void OnDestroy() override;
};
