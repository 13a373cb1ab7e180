/*
 * Counts down in whole numbers on an overlay that shows itself at the start and hides at the end.
 * Both entry points share RunCount and one tween, so starting either replaces the count in
 * progress. They differ in when finish runs and in whether IsRunning is set.
 */
#include "match/gui/StartGameCountDownVesmar.h"

#include <cmath>
#include <string>

#include "platform/component_registry.h"
#include "platform/ui.h"

void StartGameCountDownVesmar::Awake() {
  // Hidden when created, unless the first activation is a count-down's own.
  if (!showing) gameObject->SetActive(false);
}
namespace {
TweenRef RunCount(StartGameCountDownVesmar* self, Text* text, float time, std::function<void()> end) {
  // Rounded up, so 2.4 reads as 3 and 0 appears only at the end.
  return Tweens::Virtual(time, 0, time, [text](float v) {
           if (text) text->SetText(std::to_string(static_cast<int>(std::ceil(v))));
         })
      .SetEase(Ease::Linear)
      .SetTarget(self)
      .OnComplete(std::move(end));
}
}  // namespace
void StartGameCountDownVesmar::CountDown(float time, std::function<void()> finish) {
  IsRunning = true;
  // Set ahead of SetActive, because a first activation runs Awake, which hides the object unless
  // this is true.
  showing = true;
  gameObject->SetActive(true);
  tween.Kill();
  tween = RunCount(this, countDownText, time, [this, finish = std::move(finish)] {
    // Everything is reset before finish, which may therefore begin a new count.
    IsRunning = false;
    showing = false;
    gameObject->SetActive(false);
    if (finish) finish();
  });
}
void StartGameCountDownVesmar::CoutDownShowFull(float time, std::function<void()> finish) {
  showing = true;
  gameObject->SetActive(true);
  tween.Kill();
  tween = RunCount(this, countDownText, time, [this, finish = std::move(finish)] {
    if (finish) finish();
    showing = false;
    gameObject->SetActive(false);
  });
}

HIDEOUT_COMPONENT(StartGameCountDownVesmar) {
  type.Field("countDownText", &StartGameCountDownVesmar::countDownText);
}
