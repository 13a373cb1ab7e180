/*
 * Builds a looping sequence of a pause, a swing out, a run of alternating swings and a return to
 * zero. The angles live in a field that the tween reads and writes, with the transform receiving a
 * copy.
 */
#include "runtime/ui_anim/ShakeAnim.h"

#include "platform/component_registry.h"
#include "platform/tween.h"

HIDEOUT_COMPONENT(ShakeAnim) {
  type.Field("autoPlay", &ShakeAnim::autoPlay);
  type.Field("originalRotate", &ShakeAnim::originalRotate);
  type.Field("endRotate", &ShakeAnim::endRotate);
  type.Field("time", &ShakeAnim::time);
  type.Field("delay", &ShakeAnim::delay);
  type.Field("shakeTime", &ShakeAnim::shakeTime);
}

void ShakeAnim::OnEnable() {
  if (isPlay) return;
  isPlay = true;
  if (autoPlay) Play();
}

void ShakeAnim::OnDisable() {
  euler = Vector3(0);
  transform->SetLocalEulerAngles(euler);
}

void ShakeAnim::OnDestroy() { Tweens::Kill(static_cast<const void*>(this)); }

void ShakeAnim::Play() {
  Tweens::Kill(static_cast<const void*>(this));
  euler = Vector3(0);
  transform->SetLocalEulerAngles(euler);
  auto get = [this] { return euler; };
  auto set = [this](Vector3 e) {
    euler = e;
    transform->SetLocalEulerAngles(e);
  };
  auto swing = [&](Vector3 to, float duration) { return Tweens::To(get, set, to, duration).SetEase(Ease::InOutSine); };
  TweenSequence seq = Tweens::Sequence();
  seq.AppendInterval(delay);
  seq.Append(swing(originalRotate, time / 2));
  // Even steps go to endRotate because the swing before ended at originalRotate. With shakeTime 3
  // the z angle runs 15, -15, 15, -15, then 0; with 0 it just swings out and back.
  for (int i = 0; i < shakeTime; ++i) seq.Append(swing(i % 2 == 0 ? endRotate : originalRotate, time));
  seq.Append(swing(Vector3(0), time / 2));
  seq.SetLoops(-1).SetUpdate(true).SetTarget(this);
}
