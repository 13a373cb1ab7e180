/*
 * Runs a countdown as a sequence on the shared SequenceHost rather than on the timer's own object.
 * CountDown stops any earlier run, then starts Run, which updates the text and currentSecond each
 * frame and calls the wrapped finish at the end.
 */
#include "runtime/timer/Timer.h"

#include <cmath>

#include "platform/component_registry.h"
#include "platform/sequence.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "runtime/prefs/timer_extension.h"

std::string Timer::GetCountDownFormat(float second, TimerType type) {
  switch (type) {
    case TimerType::hour: return TimerExtension::GetHourFormat(second);
    case TimerType::minute: return TimerExtension::GetMinuteFormat(second);
    case TimerType::second: break;
  }
  // Rounded up without padding: 2.1 gives "3".
  return std::to_string(static_cast<long>(std::ceil(second)));
}

namespace {
// Stopped by the timer (a new countdown, Stop, its destruction) before the timer can go away.
Sequence Run(Timer* timer, std::function<void()> finish) {
  // Zero or negative time skips the loop, so finish runs with the text untouched.
  while (timer->currentSecond > 0) {
    if (timer->countDownText) timer->countDownText->SetText(Timer::GetCountDownFormat(timer->currentSecond, timer->type));
    timer->currentSecond -= Time::DeltaTime();
    co_await NextFrame();
  }
  finish();
}
}  // namespace

void Timer::CountDown(float second, std::function<void()> finish) {
  if (!countDownText) countDownText = gameObject->GetComponent<Text>();
  currentSecond = second;
  // Must come before ieCountDown is overwritten, or the old sequence would keep taking time off
  // the same currentSecond.
  Stop();
  running = true;
  auto wrapped = [this, finish = std::move(finish)] {
    // Cleared before finish, so that finish may call CountDown again without stopping the sequence
    // it runs in or losing the new running flag.
    running = false;
    if (finish) finish();
  };
  ieCountDown = SequenceHost::Instance()->StartSequence(Run(this, std::move(wrapped)));
}

void Timer::Stop() {
  if (running)
    if (SequenceHost* host = SequenceHost::Existing()) host->StopSequence(ieCountDown);
  running = false;
}

void Timer::OnDestroy() { Stop(); }

HIDEOUT_COMPONENT(SequenceHost) {}

// "type" names the component in content, so the format is authored as "timerType".
HIDEOUT_COMPONENT(Timer) {
  type.Field("timerType", &Timer::type).Field("countDownText", &Timer::countDownText);
}
