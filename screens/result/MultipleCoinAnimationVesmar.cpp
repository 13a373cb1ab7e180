/*
 * Swings an arrow between two points without end and turns its local x position into a coin
 * multiplier, read at the moment GetMultiply is called.
 */
#include "screens/result/MultipleCoinAnimationVesmar.h"

#include "platform/component_registry.h"

HIDEOUT_COMPONENT(MultipleCoinAnimationVesmar) {
  using C = MultipleCoinAnimationVesmar;
  type.Field("arrow", &C::arrow);
  type.Field("startPos", &C::startPos);
  type.Field("endPos", &C::endPos);
  type.Field("timeMove", &C::timeMove);
}

// Each band includes its left edge and excludes its right one: -39.9 gives 6, 41.3 gives 4 and
// 121.3 already falls outside, giving 2.
float MultipleCoinAnimationVesmar::MultiplyAt(double x) {
  if (x >= -121.6 && x < -39.9) return 5;
  if (x >= -39.9 && x < 41.3) return 6;
  if (x >= 41.3 && x < 121.3) return 4;
  return 2;
}

float MultipleCoinAnimationVesmar::GetMultiply() const {
  // Without an arrow x counts as 0, which gives 6.
  return MultiplyAt(arrow ? static_cast<double>(arrow->LocalPosition().x) : 0.0);
}

void MultipleCoinAnimationVesmar::StartAnimation() {
  if (!arrow || !startPos || !endPos) return;
  arrow->SetLocalPosition(startPos->LocalPosition());
  StopAnimation();
  Transform* a = arrow;
  auto moveTo = [a](Vector3 to, float seconds) {
    return Tweens::To([a] { return a->LocalPosition(); }, [a](Vector3 p) { a->SetLocalPosition(p); }, to, seconds)
        .SetEase(Ease::InOutSine);
  };
  moveSequence = Tweens::Sequence();
  moveSequence.Insert(0, moveTo(endPos->LocalPosition(), timeMove));
  // The way back starts as the way out ends, so one loop lasts twice timeMove and joins the next
  // without a jump.
  moveSequence.Insert(timeMove, moveTo(startPos->LocalPosition(), timeMove));
  moveSequence.SetLoops(-1).SetUpdate(true).SetTarget(arrow);
}

void MultipleCoinAnimationVesmar::StopAnimation() {
  if (moveSequence.IsActive()) moveSequence.Kill();
}
