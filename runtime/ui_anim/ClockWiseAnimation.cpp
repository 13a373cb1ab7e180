/*
 * Runs a two-leg looping tween that writes one z angle to the transform and mirrors it in a field,
 * which the tween reads back as its current value. Play begins with Stop, so a restart does not
 * leave two swings running.
 */
#include "runtime/ui_anim/ClockWiseAnimation.h"

#include "platform/component_registry.h"
#include "platform/tween.h"

HIDEOUT_COMPONENT(ClockWiseAnimation) {
  type.Field("autoPlay", &ClockWiseAnimation::autoPlay);
  type.Field("angle", &ClockWiseAnimation::angle);
  type.Field("timeDo", &ClockWiseAnimation::timeDo);
}

void ClockWiseAnimation::OnEnable() {
  if (autoPlay) Play();
}

void ClockWiseAnimation::OnDestroy() { Tweens::Kill(static_cast<const void*>(this)); }

bool ClockWiseAnimation::IsPlaying() const { return playing; }

void ClockWiseAnimation::Play() {
  Stop();
  playing = true;
  auto get = [this] { return current; };
  auto set = [this](float a) {
    current = a;
    transform->SetLocalEulerAngles(Vector3(0, 0, a));
  };
  set(angle);
  // Starting from +angle makes both legs equal: 15 to -15 and back, 0.5 s each, so one loop lasts
  // 1 s.
  TweenSequence seq = Tweens::Sequence();
  seq.Append(Tweens::To(get, set, -angle, timeDo).SetEase(Ease::InOutSine));
  seq.Append(Tweens::To(get, set, angle, timeDo).SetEase(Ease::InOutSine));
  seq.SetLoops(-1).SetUpdate(true).SetTarget(this);
}

void ClockWiseAnimation::Stop() {
  Tweens::Kill(static_cast<const void*>(this));
  playing = false;
  current = 0;
  transform->SetLocalEulerAngles(Vector3(0));
}
