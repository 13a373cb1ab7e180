#pragma once
// A countdown shown in a text widget: skill rings, the free-spin wait.
#include <functional>

#include "platform/scene.h"
#include "runtime/common/Singleton.h"

class Text;

enum class TimerType { hour = 0, minute = 1, second = 2 };

// Runs library sequences on an object of its own, so a countdown does not depend on its caller's
// object staying active.
class SequenceHost : public AutoInstantiateSingleton<SequenceHost> {
 public:
  static constexpr const char* kTypeName = "SequenceHost";
};

class Timer : public Component {
 public:
  TimerType type = TimerType::second;  // authored
  Text* countDownText = nullptr;       // authored; else the text on this object
  SequenceHandle ieCountDown{};
  float currentSecond = 0;

  float CurrentSecond() const { return currentSecond; }
  void SetType(TimerType value) { type = value; }
  // Counts down `second` seconds of game time, showing the time left each frame; `finish` runs when
  // it is used up. A new countdown replaces a running one (whose finish then never runs).
  void CountDown(float second, std::function<void()> finish = {});
  // Stops a running countdown without its finish.
  void Stop();
  bool IsRunning() const { return running; }
  static std::string GetCountDownFormat(float second, TimerType type);

  void OnDestroy() override;

 private:
  bool running = false;
};
