/*
 * Starts from the object's own angles and lets an incremental tween grow a running total without
 * end, while the transform receives the wrapped value.
 */
#include "runtime/ui_anim/RotateAnim.h"

#include <cmath>

#include "platform/component_registry.h"
#include "platform/tween.h"

HIDEOUT_COMPONENT(RotateAnim) {
  type.Field("targetRotate", &RotateAnim::targetRotate);
  type.Field("time", &RotateAnim::time);
}

void RotateAnim::OnDestroy() { Tweens::Kill(static_cast<const void*>(this)); }

void RotateAnim::Start() {
  euler = transform->LocalEulerAngles();
  Tweens::To([this] { return euler; },
             [this](Vector3 e) {
               // The transform gets the angle within one turn; Incremental loops keep adding to `euler`.
               euler = e;
               // fmod keeps the sign: 750 becomes 30 and -450 becomes -90. The total itself stays
               // unwrapped, since the tween reads it back.
               transform->SetLocalEulerAngles(Vector3(std::fmod(e.x, 360.0f), std::fmod(e.y, 360.0f), std::fmod(e.z, 360.0f)));
             },
             euler + targetRotate, time)
      .SetEase(Ease::Linear)
      .SetLoops(-1, LoopType::Incremental)
      .SetUpdate(true)
      .SetTarget(this);
}
