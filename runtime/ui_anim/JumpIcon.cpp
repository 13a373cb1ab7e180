/*
 * Plays one hop and one fade per spawn as a single sequence, whose last step hands the object back
 * through Recyle. Because the object is reused, each spawn first clears what the previous run left
 * behind.
 */
#include "runtime/ui_anim/JumpIcon.h"

#include "platform/component_registry.h"
#include "platform/random.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "runtime/ui_anim/AnimPlace.h"

HIDEOUT_COMPONENT(JumpIcon) {
  RecylableObject::RegisterFields(type);
  type.Field("range", &JumpIcon::range);
  type.Field("forceJump", &JumpIcon::forceJump);
  type.Field("timeJump", &JumpIcon::timeJump);
  type.Field("timeFade", &JumpIcon::timeFade);
  type.Field("image", &JumpIcon::image);
}

void JumpIcon::OnDestroy() { Tweens::Kill(static_cast<const void*>(this)); }

void JumpIcon::OnSpawn() {
  RecylableObject::OnSpawn();
  // A sequence left from an earlier spawn would go on moving this icon and recycle it too early.
  Tweens::Kill(static_cast<const void*>(this));
  if (!image) image = GetComponent<Graphic>();
  // The last run ended with alpha 0, so a reused icon would be invisible without this.
  if (image) image->SetAlpha(1);
  const Vector3 from = UiAnimPlace::Get(transform);
  const Vector3 to = from + Vector3(Random::Range(-range, range), Random::Range(-range, range), 0);
  TweenSequence seq = Tweens::Sequence();
  // One hop: straight from `from` to `to`, lifted by a parabola peaking at forceJump.
  seq.Append(Tweens::Virtual(0, 1, timeJump, [this, from, to](float k) {
    Vector3 p = from + (to - from) * k;
    // The factor 4 brings the peak to exactly forceJump: at k = 0.5 the lift is 25 * 4 * 0.25 =
    // 25, and at k = 0 and 1 it is 0.
    p.y += forceJump * 4 * k * (1 - k);
    UiAnimPlace::Set(transform, p);
  }).SetEase(Ease::Linear));
  if (image) {
    Graphic* g = image;
    seq.Append(Tweens::To([g] { return g->GetColor().a; }, [g](float a) { g->SetAlpha(a); }, 0.0f, timeFade));
  } else {
    // Without a graphic the icon still waits as long before it is recycled.
    seq.AppendInterval(timeFade);
  }
  seq.AppendCallback([this] { Recyle(); });
  seq.SetUpdate(true).SetTarget(this);
}
