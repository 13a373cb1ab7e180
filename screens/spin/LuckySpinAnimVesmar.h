#pragma once
// The wheel's turn: twelve full turns and a little more, easing out onto the won slot on real
// time, then a short bounce back.
#include <cstdint>
#include <functional>

#include "platform/scene.h"
#include "platform/tween.h"

class ComponentType;

class LuckySpinAnimVesmar : public Component {
 public:
  Transform* Spinner = nullptr;  // turns about its local z axis
  float delta = 5.9f;            // degrees added on the first spin of the run
  float spinTime = 3;            // seconds of the long turn
  float spinTime2 = 2;           // seconds of the turn back
  int32_t round = 12;            // full turns
  float additionAngle = 14;      // degrees past the slot, turned back at the end
  int32_t itemCount = 6;
  Ease ease = Ease::OutCirc;
  int32_t timeSpin = 0;          // spins played this run
  float currentAngle = 0;        // the last won slot's angle
  float totalAngle = 360;

  // The turn (degrees, before the turn back) that brings slot rewardIndex under the pointer.
  float SpinAngle(int rewardIndex) const;
  // Turns the wheel onto slot rewardIndex; `finish` runs when it stands still.
  void PlaySpinAnim(int rewardIndex, std::function<void()> finish);
  bool IsPlaying() const { return spinning.IsActive(); }

  void OnDestroy() override;

  static void RegisterFields(ComponentType& type);

 private:
  Tween spinning;
};
