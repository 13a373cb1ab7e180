/*
 * Tweens position and scale together between two fixed poses, both worked out from the position
 * remembered in Awake. Play goes through Stop, which puts the badge back on that position, so
 * repeated plays do not drift.
 */
#include "runtime/ui_anim/NotificationAnim.h"

#include "platform/component_registry.h"
#include "runtime/ui_anim/AnimPlace.h"
#include "runtime/ui_anim/EaseField.h"

HIDEOUT_COMPONENT(NotificationAnim) {
  type.Field("autoPlay", &NotificationAnim::autoPlay);
  type.Field("TimeMove", &NotificationAnim::TimeMove);
  type.Field("MoveDistance", &NotificationAnim::MoveDistance);
  type.Field("OriginalScale", &NotificationAnim::OriginalScale);
  type.Field("TargetScale", &NotificationAnim::TargetScale);
  EaseField(type, "MoveEase", &NotificationAnim::MoveEase);
  EaseField(type, "ScaleEase", &NotificationAnim::ScaleEase);
}

void NotificationAnim::Awake() {
  // Has to come before Play: Stop writes originalPos back, and an unset one would send the badge
  // to (0, 0, 0).
  originalPos = UiAnimPlace::Get(transform);
  if (autoPlay) Play();
}

void NotificationAnim::OnDestroy() { Tweens::Kill(static_cast<const void*>(this)); }

void NotificationAnim::Play() {
  Stop();
  Transform* t = transform;
  // Stop has just applied TargetScale; the loop starts from the squashed shape instead.
  t->SetLocalScale(OriginalScale);
  auto getPos = [t] { return UiAnimPlace::Get(t); };
  auto setPos = [t](Vector3 p) { UiAnimPlace::Set(t, p); };
  auto getScale = [t] { return t->LocalScale(); };
  auto setScale = [t](Vector3 s) { t->SetLocalScale(s); };
  const Vector3 up = originalPos + Vector3(0, MoveDistance, 0);
  TweenSequence seq = Tweens::Sequence();
  seq.Append(Tweens::To(getPos, setPos, up, TimeMove).SetEase(MoveEase));
  // Join runs the scale alongside the move, so both finish after TimeMove and one loop takes twice
  // that.
  seq.Join(Tweens::To(getScale, setScale, TargetScale, TimeMove).SetEase(ScaleEase));
  // The way down uses the same curve; with OutBack it dips a little below originalPos before
  // settling.
  seq.Append(Tweens::To(getPos, setPos, originalPos, TimeMove).SetEase(MoveEase));
  seq.Join(Tweens::To(getScale, setScale, OriginalScale, TimeMove).SetEase(ScaleEase));
  seq.SetLoops(-1).SetUpdate(true).SetTarget(this);
}

void NotificationAnim::Stop() {
  Tweens::Kill(static_cast<const void*>(this));
  transform->SetLocalScale(TargetScale);
  UiAnimPlace::Set(transform, originalPos);
}
