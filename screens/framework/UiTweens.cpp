/*
 * Sets a widget's x and y scale to one common value, at once or as a tween.
 */
#include "screens/framework/UiTweens.h"

#include "platform/scene.h"

// The start is read from x alone, so a widget scaled (2, 1) becomes uniform at the first step.
Tween ScaleTo(Transform* target, float scale, float seconds, Ease ease) {
  return Tweens::To([target] { return target ? target->LocalScale().x : 0.0f; },
                    [target](float s) {
                      if (target) target->SetLocalScale(Vector3(s, s, target->LocalScale().z));
                    },
                    scale, seconds)
      .SetEase(ease)
      .SetUpdate(true)
      .SetTarget(target);
}

void SetScale(Transform* target, float scale) {
  if (target) target->SetLocalScale(Vector3(scale, scale, target->LocalScale().z));
}
