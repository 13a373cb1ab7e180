#pragma once
// Timed sequences: routines that run on the main thread across several frames.
//
//   Sequence Blink(Light* l) {
//     co_await WaitForSeconds(0.5f);      // game time: stands still while the time scale is 0
//     co_await WaitForSecondsRealtime(1);  // real time
//     co_await NextFrame();
//     co_await WaitUntil([&] { return ready; });
//     co_await OtherSequence();            // runs it to its end first
//   }
//   component->StartSequence(Blink(light));
//
// A sequence is resumed by the world once per frame, after Update. Stopping it (or deactivating
// its component's object) takes effect at its next resumption: it is destroyed there and its
// remaining code never runs. Coroutine lambdas must not capture by reference what dies first.
#include <coroutine>
#include <cstdint>
#include <functional>

class Sequence;

namespace engine {
struct SequenceWait {
  enum class Kind { None, NextFrame, GameSeconds, RealSeconds, Until, Child };
  Kind kind = Kind::None;
  float seconds = 0;
  double startTime = 0;
  std::function<bool()> condition;
  void* child = nullptr;  // coroutine address of a nested sequence
};
}  // namespace engine

class Sequence {
 public:
  struct promise_type {
    engine::SequenceWait wait;
    bool done = false;
    Sequence get_return_object() {
      return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept {
      done = true;
      return {};
    }
    void return_void() {}
    void unhandled_exception() noexcept;
  };

  Sequence() = default;
  explicit Sequence(std::coroutine_handle<promise_type> h) : handle(h) {}
  Sequence(Sequence&& o) noexcept : handle(o.handle) { o.handle = {}; }
  Sequence& operator=(Sequence&& o) noexcept {
    if (this != &o) {
      Reset();
      handle = o.handle;
      o.handle = {};
    }
    return *this;
  }
  Sequence(const Sequence&) = delete;
  ~Sequence() { Reset(); }

  bool Valid() const { return static_cast<bool>(handle); }
  // Gives up ownership (the scheduler takes it).
  std::coroutine_handle<promise_type> Release() {
    auto h = handle;
    handle = {};
    return h;
  }

  // Awaiting a sequence runs it as a child; the parent resumes the frame after it ends.
  bool await_ready() const noexcept { return !handle; }
  template <class P> void await_suspend(std::coroutine_handle<P> parent) {
    parent.promise().wait.kind = engine::SequenceWait::Kind::Child;
    parent.promise().wait.child = Release().address();
  }
  void await_resume() const noexcept {}

 private:
  void Reset() {
    if (handle) handle.destroy();
    handle = {};
  }
  std::coroutine_handle<promise_type> handle;
};

// Identifies a running sequence for StopSequence; 0 is none.
using SequenceHandle = uint64_t;

namespace engine {
double SequenceClock(bool realTime);  // current game or real time, seconds

struct WaitAwaiter {
  SequenceWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Sequence::promise_type> h) { h.promise().wait = std::move(wait); }
  void await_resume() const noexcept {}
};
}  // namespace engine

inline engine::WaitAwaiter NextFrame() {
  engine::SequenceWait w;
  w.kind = engine::SequenceWait::Kind::NextFrame;
  return {std::move(w)};
}
inline engine::WaitAwaiter WaitForSeconds(float seconds) {
  engine::SequenceWait w;
  w.kind = engine::SequenceWait::Kind::GameSeconds;
  w.seconds = seconds;
  w.startTime = engine::SequenceClock(false);
  return {std::move(w)};
}
inline engine::WaitAwaiter WaitForSecondsRealtime(float seconds) {
  engine::SequenceWait w;
  w.kind = engine::SequenceWait::Kind::RealSeconds;
  w.seconds = seconds;
  w.startTime = engine::SequenceClock(true);
  return {std::move(w)};
}
inline engine::WaitAwaiter WaitUntil(std::function<bool()> condition) {
  engine::SequenceWait w;
  w.kind = engine::SequenceWait::Kind::Until;
  w.condition = std::move(condition);
  return {std::move(w)};
}
inline engine::WaitAwaiter WaitWhile(std::function<bool()> condition) {
  return WaitUntil([c = std::move(condition)] { return !c(); });
}
