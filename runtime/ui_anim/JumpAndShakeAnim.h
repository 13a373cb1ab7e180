#pragma once
// An attention grabber: squash, jump up, shake, drop back with a squash, rest `timeDelay`, and
// again, endlessly on unscaled time. Pivot changes make the stretch grow from near the bottom and
// the shake turn about the middle.
#include "platform/math.h"
#include "platform/scene.h"
#include "platform/tween.h"

class JumpAndShakeAnim : public Component {
 public:
  bool autoPlay = false;
  float moveDistance = 15;
  float shakeAngle = 15;
  Vector3 stretchScale{2, 0.5f, 1};
  Vector3 stretchScale2{1.428571f, 0.7f, 1};
  Vector3 normalScale{1, 1, 1};
  Vector2 step1Pivot{0.5f, 0.2f};
  Vector2 step2Pivot{0.5f, 0.5f};
  float timeStretch = 0.2f;
  float timeStretch2 = 0.1f;
  float timeMove = 0.2f;
  float timeMove2 = 0.1f;
  float timeShake = 0.1f;
  float timeDelay = 2;
  Ease moveUpEase = Ease::OutQuad;
  Ease moveDownEase = Ease::InQuad;
  Vector3 originalPos{0, 0, 0};  // place taken when created

  void Play();
  void Stop();

  void Awake() override;
  void OnDestroy() override;

 private:
  void SetPivot(Vector2 pivot);
  float jumpOffset = 0;  // height above the resting place
  float angle = 0;
};
