#pragma once
// A large count-down over the screen.
#include <functional>
#include "platform/scene.h"
#include "platform/tween.h"

class Text;

class StartGameCountDownVesmar : public Component {
 public:
  Text* countDownText = nullptr;
  bool IsRunning = false;

  void Awake() override;
  void CountDown(float time, std::function<void()> finish);
  // The same count-down without IsRunning; `finish` runs before the overlay hides.
  void CoutDownShowFull(float time, std::function<void()> finish);

 private:
  TweenRef tween;
  bool showing = false;
};
