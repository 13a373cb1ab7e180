/*
 * Computes how far the wheel must turn to reach a slot and plays that turn as two chained tweens,
 * the second started by the first one's completion. currentAngle and timeSpin carry over from spin
 * to spin, so each turn is measured from where the last one came to rest.
 */
#include "screens/spin/LuckySpinAnimVesmar.h"

#include "platform/component_registry.h"
#include "runtime/ui_anim/EaseField.h"

HIDEOUT_COMPONENT(LuckySpinAnimVesmar) { LuckySpinAnimVesmar::RegisterFields(type); }

void LuckySpinAnimVesmar::RegisterFields(ComponentType& type) {
  type.Field("Spinner", &LuckySpinAnimVesmar::Spinner);
  type.Field("delta", &LuckySpinAnimVesmar::delta);
  type.Field("spinTime", &LuckySpinAnimVesmar::spinTime);
  type.Field("spinTime2", &LuckySpinAnimVesmar::spinTime2);
  type.Field("round", &LuckySpinAnimVesmar::round);
  type.Field("additionAngle", &LuckySpinAnimVesmar::additionAngle);
  type.Field("itemCount", &LuckySpinAnimVesmar::itemCount);
  EaseField(type, "ease", &LuckySpinAnimVesmar::ease);
}

// On the first spin with the defaults, slot 2 gives a = 120 and b = 4320 + 14 + 0 - 120 + 5.9 =
// 4219.9; after 14 degrees back, a wheel that started at 0 rests at 5.9 - 120, modulo 360. Adding
// currentAngle on the next spin undoes that 120.
float LuckySpinAnimVesmar::SpinAngle(int rewardIndex) const {
  const float a = totalAngle / static_cast<float>(itemCount > 0 ? itemCount : 1) * static_cast<float>(rewardIndex);
  float b = totalAngle * static_cast<float>(round) + additionAngle + currentAngle - a;
  if (timeSpin == 0) b += delta;
  return b;
}

void LuckySpinAnimVesmar::PlaySpinAnim(int rewardIndex, std::function<void()> finish) {
  // Read before currentAngle and timeSpin change, because SpinAngle needs the values of the
  // previous spin.
  const float b = SpinAngle(rewardIndex);
  currentAngle = totalAngle / static_cast<float>(itemCount > 0 ? itemCount : 1) * static_cast<float>(rewardIndex);
  ++timeSpin;
  spinning.Kill();
  Transform* wheel = Spinner;
  if (!wheel) {
    if (finish) finish();
    return;
  }
  const float start = wheel->LocalEulerAngles().z;
  auto turnTo = [wheel](float z) { wheel->SetLocalEulerAngles({0, 0, z}); };
  const float back = additionAngle, time2 = spinTime2;
  spinning = Tweens::Virtual(0, b, spinTime, [turnTo, start](float v) { turnTo(start + v); })
                 .SetEase(ease)
                 .SetUpdate(true)
                 .OnComplete([this, turnTo, start, b, back, time2, finish = std::move(finish)]() mutable {
                   spinning = Tweens::Virtual(0, -back, time2, [turnTo, start, b](float v) { turnTo(start + b + v); })
                                  .SetEase(Ease::OutBounce)
                                  .SetUpdate(true)
                                  .OnComplete(std::move(finish));
                 });
}

// The tween callbacks hold this and the wheel, so they must not outlive the component.
void LuckySpinAnimVesmar::OnDestroy() { spinning.Kill(); }
