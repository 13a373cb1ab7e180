/*
 * Loops a uniform scale between two values, started by the first enable or by a direct Play. Later
 * enables do nothing, so hiding and showing the object does not restart the pulse.
 */
#include "runtime/ui_anim/ScaleAnim.h"

#include "platform/component_registry.h"
#include "platform/tween.h"

HIDEOUT_COMPONENT(ScaleAnim) {
  type.Field("autoPlay", &ScaleAnim::autoPlay);
  type.Field("originalScale", &ScaleAnim::originalScale);
  type.Field("scale", &ScaleAnim::scale);
  type.Field("time", &ScaleAnim::time);
  type.Field("time2", &ScaleAnim::time2);
}

void ScaleAnim::OnEnable() {
  if (isPlay) return;
  // Set even when autoPlay is off, in which case only an explicit Play starts it.
  isPlay = true;
  if (autoPlay) Play();
}

void ScaleAnim::OnDestroy() { Tweens::Kill(static_cast<const void*>(this)); }

void ScaleAnim::Play() {
  Tweens::Kill(static_cast<const void*>(this));
  Transform* t = transform;
  // A Play in mid-pulse starts again from full size, not from the half-shrunk one.
  t->SetLocalScale(Vector3(originalScale));
  auto get = [t] { return t->LocalScale(); };
  auto set = [t](Vector3 s) { t->SetLocalScale(s); };
  TweenSequence seq = Tweens::Sequence();
  seq.Append(Tweens::To(get, set, Vector3(scale), time).SetEase(Ease::InOutSine));
  seq.Append(Tweens::To(get, set, Vector3(originalScale), time2).SetEase(Ease::InOutSine));
  seq.SetLoops(-1).SetUpdate(true).SetTarget(this);
}
