/*
 * Takes the height at Start as the centre and loops a tween of y between distance above and
 * distance below it.
 */
#include "runtime/ui_anim/UpDownAnimation.h"

#include "platform/component_registry.h"
#include "platform/random.h"
#include "platform/tween.h"
#include "runtime/ui_anim/AnimPlace.h"

HIDEOUT_COMPONENT(UpDownAnimation) {
  type.Field("distance", &UpDownAnimation::distance);
  type.Field("timeDo", &UpDownAnimation::timeDo);
  type.Field("randomDistance", &UpDownAnimation::randomDistance);
  type.Field("distantRandom1", &UpDownAnimation::distantRandom1);
  type.Field("distantRandom2", &UpDownAnimation::distantRandom2);
  type.Field("randomTime", &UpDownAnimation::randomTime);
  type.Field("timeRandom1", &UpDownAnimation::timeRandom1);
  type.Field("timerandom2", &UpDownAnimation::timerandom2);
}

void UpDownAnimation::OnDestroy() { Tweens::Kill(static_cast<const void*>(this)); }

void UpDownAnimation::Start() {
  // The drawn value replaces the field, so the authored distance is not used; timeDo works the
  // same way.
  if (randomDistance) distance = Random::Range(distantRandom1, distantRandom2);
  if (randomTime) timeDo = Random::Range(timeRandom1, timerandom2);
  Transform* t = transform;
  const float start = UiAnimPlace::Get(t).y;
  auto get = [t] { return UiAnimPlace::Get(t).y; };
  // Reads the position afresh and changes only y, so other code can move the object sideways
  // meanwhile.
  auto set = [t](float y) {
    Vector3 p = UiAnimPlace::Get(t);
    p.y = y;
    UiAnimPlace::Set(t, p);
  };
  set(start + distance);
  // The object has just been put at the top, so both legs cover 2 * distance. With 0.1 and 1 s it
  // goes from +0.1 to -0.1 in one second and back in the next.
  TweenSequence seq = Tweens::Sequence();
  seq.Append(Tweens::To(get, set, start - distance, timeDo).SetEase(Ease::InOutSine));
  seq.Append(Tweens::To(get, set, start + distance, timeDo).SetEase(Ease::InOutSine));
  seq.SetLoops(-1).SetUpdate(true).SetTarget(this);
}
