/*
 * Builds two parallel tween sequences, one for width and one for height, that swing the scale
 * around originalScale in opposite directions. Both get the same durations, which keeps them in
 * step across loops, and both carry this component as target, so one Kill ends the pair.
 */
#include "runtime/ui_anim/BouncingAnim.h"

#include "platform/component_registry.h"
#include "platform/tween.h"
#include "runtime/common/Extensions.h"

HIDEOUT_COMPONENT(BouncingAnim) {
  type.Field("autoPlay", &BouncingAnim::autoPlay);
  type.Field("Loop", &BouncingAnim::Loop);
  type.Field("originalScale", &BouncingAnim::originalScale);
  type.Field("delayTimePerLoop", &BouncingAnim::delayTimePerLoop);
  type.Field("softScale", &BouncingAnim::softScale);
  type.Field("numberOfBounc", &BouncingAnim::numberOfBounc);
  type.Field("startBouncPower", &BouncingAnim::startBouncPower);
  type.Field("firstBouncTime", &BouncingAnim::firstBouncTime);
}

void BouncingAnim::OnEnable() {
  if (played) return;
  // Set even when autoPlay is off, so a later enable does not start the bounce either.
  played = true;
  if (autoPlay) Play();
}

void BouncingAnim::OnDestroy() { Tweens::Kill(static_cast<const void*>(this)); }

void BouncingAnim::Play() {
  // Without this, a second Play would leave two pairs writing the same scale.
  Tweens::Kill(static_cast<const void*>(this));
  Transform* t = transform;
  t->SetLocalScale(Vector3(originalScale, originalScale, t->LocalScale().z));
  auto width = [t] { return t->LocalScale().x; };
  auto setWidth = [t](float v) { TransformExtension::SetXLocalScale(*t, v); };
  auto height = [t] { return t->LocalScale().y; };
  auto setHeight = [t](float v) { TransformExtension::SetYLocalScale(*t, v); };

  TweenSequence widthSeq = Tweens::Sequence();
  TweenSequence heightSeq = Tweens::Sequence();
  float power = startBouncPower;
  float duration = firstBouncTime;
  // A zero or negative divisor falls back to 1, which means bounces that do not shrink.
  const float soft = softScale > 0 ? softScale : 1.0f;
  for (int i = 0; i < numberOfBounc; ++i) {
    // With the defaults the widths run 1.5, 0.67, 1.22, 0.85 while the heights mirror them: 0.5,
    // 1.33, 0.78, 1.15.
    widthSeq.Append(Tweens::To(width, setWidth, originalScale + power, duration));
    heightSeq.Append(Tweens::To(height, setHeight, originalScale - power, duration));
    duration /= soft;
    // After the last bounce both return to rest, using the already shortened duration.
    if (i == numberOfBounc - 1) {
      widthSeq.Append(Tweens::To(width, setWidth, originalScale, duration));
      heightSeq.Append(Tweens::To(height, setHeight, originalScale, duration));
    }
    // The sign flip makes a wide, low shape follow a narrow, tall one.
    power = -power / soft;
  }
  widthSeq.AppendInterval(delayTimePerLoop);
  heightSeq.AppendInterval(delayTimePerLoop);
  for (TweenSequence* s : {&widthSeq, &heightSeq}) {
    s->SetTarget(this).SetUpdate(true);
    if (Loop) s->SetLoops(-1);
  }
}
