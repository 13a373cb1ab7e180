#pragma once
// Tweens the screens use on their widgets, aimed at the widget's transform so they die with it.
#include "platform/tween.h"

class Transform;

// Scales uniformly (x and y; z kept) to `scale` over `seconds` of real time.
Tween ScaleTo(Transform* target, float scale, float seconds, Ease ease = Ease::OutBack);
// The x and y scale set at once (z kept).
void SetScale(Transform* target, float scale);
