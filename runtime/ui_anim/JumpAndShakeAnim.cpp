/*
 * Builds one looping sequence of scale, jump and turn tweens, with callbacks between them that
 * move the pivot. The jump is kept as an offset applied on top of the current position, and the
 * turn as a plain angle field. Stop undoes both, and Play calls it first, so each run starts
 * upright, at rest and at normalScale.
 */
#include "runtime/ui_anim/JumpAndShakeAnim.h"

#include "platform/component_registry.h"
#include "platform/ui_rect.h"
#include "runtime/ui_anim/AnimPlace.h"
#include "runtime/ui_anim/EaseField.h"

HIDEOUT_COMPONENT(JumpAndShakeAnim) {
  type.Field("autoPlay", &JumpAndShakeAnim::autoPlay);
  type.Field("moveDistance", &JumpAndShakeAnim::moveDistance);
  type.Field("shakeAngle", &JumpAndShakeAnim::shakeAngle);
  type.Field("stretchScale", &JumpAndShakeAnim::stretchScale);
  type.Field("stretchScale2", &JumpAndShakeAnim::stretchScale2);
  type.Field("normalScale", &JumpAndShakeAnim::normalScale);
  type.Field("step1Pivot", &JumpAndShakeAnim::step1Pivot);
  type.Field("step2Pivot", &JumpAndShakeAnim::step2Pivot);
  type.Field("timeStretch", &JumpAndShakeAnim::timeStretch);
  type.Field("timeStretch2", &JumpAndShakeAnim::timeStretch2);
  type.Field("timeMove", &JumpAndShakeAnim::timeMove);
  type.Field("timeMove2", &JumpAndShakeAnim::timeMove2);
  type.Field("timeShake", &JumpAndShakeAnim::timeShake);
  type.Field("timeDelay", &JumpAndShakeAnim::timeDelay);
  EaseField(type, "moveUpEase", &JumpAndShakeAnim::moveUpEase);
  EaseField(type, "moveDownEase", &JumpAndShakeAnim::moveDownEase);
}

void JumpAndShakeAnim::Awake() {
  originalPos = UiAnimPlace::Get(transform);
  if (autoPlay) Play();
}

void JumpAndShakeAnim::OnDestroy() { Tweens::Kill(static_cast<const void*>(this)); }

void JumpAndShakeAnim::SetPivot(Vector2 pivot) {
  // keepPlace: the rectangle stays where it is, only the point it scales and turns about moves.
  if (auto* rect = GetComponent<RectTransform>()) rect->SetPivot(pivot, true);
}

void JumpAndShakeAnim::Stop() {
  Tweens::Kill(static_cast<const void*>(this));
  // Takes off just the height still applied instead of restoring a saved position, so a move made
  // by something else during the jump is kept.
  if (jumpOffset != 0) {
    Vector3 p = UiAnimPlace::Get(transform);
    p.y -= jumpOffset;
    UiAnimPlace::Set(transform, p);
  }
  // Cleared after the position is corrected; the next Play measures its first jump step from this
  // value.
  jumpOffset = 0;
  angle = 0;
  transform->SetLocalEulerAngles(Vector3(0));
  transform->SetLocalScale(normalScale);
}

void JumpAndShakeAnim::Play() {
  Stop();
  Transform* t = transform;
  auto getScale = [t] { return t->LocalScale(); };
  auto setScale = [t](Vector3 s) { t->SetLocalScale(s); };
  // The jump moves by differences, so pivot changes (which move the anchored position) keep
  // their effect.
  auto getJump = [this] { return jumpOffset; };
  // Adds the change since the last call: going from 0 to 6 raises the object by 6, then from 6 to
  // 15 by 9. jumpOffset has to be updated each time, or the same height would be added again.
  auto setJump = [this](float v) {
    Vector3 p = UiAnimPlace::Get(transform);
    p.y += v - jumpOffset;
    jumpOffset = v;
    UiAnimPlace::Set(transform, p);
  };
  auto getAngle = [this] { return angle; };
  auto setAngle = [this](float a) {
    angle = a;
    transform->SetLocalEulerAngles(Vector3(0, 0, a));
  };
  auto turn = [&](float to, float d) { return Tweens::To(getAngle, setAngle, to, d).SetEase(Ease::Linear); };

  TweenSequence seq = Tweens::Sequence();
  // Set at the start of each loop, before the first stretch, so that the scaling happens about
  // step1Pivot.
  seq.AppendCallback([this] { SetPivot(step1Pivot); });
  seq.Append(Tweens::To(getScale, setScale, stretchScale, timeStretch));
  seq.Append(Tweens::To(getScale, setScale, normalScale, timeMove));
  // Joined to the tween above, so the shape recovers while the object rises; both take timeMove.
  seq.Join(Tweens::To(getJump, setJump, moveDistance, timeMove).SetEase(moveUpEase));
  seq.AppendCallback([this] { SetPivot(step2Pivot); });
  // The first and last turns cover half a sweep in half the time, which keeps the speed even: 15
  // degrees in 0.05 s, then 30 in 0.1 s. The whole shake lasts 0.05 + 6 * 0.1 + 0.05 = 0.7 s.
  seq.Append(turn(-shakeAngle, timeShake / 2));
  for (int i = 0; i < 3; ++i) {
    seq.Append(turn(shakeAngle, timeShake));
    seq.Append(turn(-shakeAngle, timeShake));
  }
  seq.Append(turn(0, timeShake / 2));
  // Switched back once the angle is 0 again and before the landing squash, which scales about the
  // same point as the first stretch.
  seq.AppendCallback([this] { SetPivot(step1Pivot); });
  seq.Append(Tweens::To(getJump, setJump, 0.0f, timeMove2).SetEase(moveDownEase));
  seq.Append(Tweens::To(getScale, setScale, stretchScale2, timeStretch2));
  seq.Append(Tweens::To(getScale, setScale, normalScale, timeStretch2));
  seq.AppendInterval(timeDelay);
  seq.SetLoops(-1).SetUpdate(true).SetTarget(this);
}
