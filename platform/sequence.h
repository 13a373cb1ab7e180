#pragma once
// Timed sequences: routines that run on the main thread across several frames.
//
//   Sequence Blink(Light* l) {
//     co_await WaitForSeconds(0.5f);      // game time: stands still while the time scale is 0
//     co_await WaitForSecondsRealtime(1);  // real time
//     co_await NextFrame();
//     co_await WaitUntil([&] { return ready; });
//     auto child = OtherSequence(name);
//     co_await child;                      // runs it to its end first
//   }
//   component->StartSequence(Blink(light));
//
// A sequence is resumed by the world once per frame, after Update. Stopping it (or deactivating
// its component's object) takes effect at its next resumption: it is destroyed there and its
// remaining code never runs. Coroutine lambdas must not capture by reference what dies first.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <type_traits>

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

  // Awaiting a sequence runs it as a child; the parent resumes the frame after it ends. The
  // awaiter takes the coroutine out of the Sequence at once and holds only its address (see
  // engine::WaitAwaiter on why awaiters own nothing).
  struct ChildAwaiter {
    void* child = nullptr;
    bool await_ready() const noexcept { return !child; }
    template <class P> void await_suspend(std::coroutine_handle<P> parent) {
      parent.promise().wait.kind = engine::SequenceWait::Kind::Child;
      parent.promise().wait.child = child;
    }
    void await_resume() const noexcept {}
  };
  // Only a named sequence can be awaited (`auto child = Child(p); co_await child;`): the arguments
  // of a call made inside a co_await expression would meet the same GCC 12 fault as conditions.
  ChildAwaiter operator co_await() & { return {Release().address()}; }
  ChildAwaiter operator co_await() && = delete;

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

// Holds only a pointer: GCC 12 may relocate an awaiter temporary of a co_await bitwise and destroy
// both copies, so an awaiter must own nothing a bitwise copy could free twice.
struct WaitAwaiter {
  SequenceWait* wait = nullptr;  // owned until await_suspend hands it to the sequence
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Sequence::promise_type> h) {
    h.promise().wait = std::move(*wait);
    delete wait;
    wait = nullptr;
  }
  void await_resume() const noexcept {}
};
inline WaitAwaiter MakeWait(SequenceWait w) { return {new SequenceWait(std::move(w))}; }
}  // namespace engine

inline engine::WaitAwaiter NextFrame() {
  engine::SequenceWait w;
  w.kind = engine::SequenceWait::Kind::NextFrame;
  return engine::MakeWait(std::move(w));
}
inline engine::WaitAwaiter WaitForSeconds(float seconds) {
  engine::SequenceWait w;
  w.kind = engine::SequenceWait::Kind::GameSeconds;
  w.seconds = seconds;
  w.startTime = engine::SequenceClock(false);
  return engine::MakeWait(std::move(w));
}
inline engine::WaitAwaiter WaitForSecondsRealtime(float seconds) {
  engine::SequenceWait w;
  w.kind = engine::SequenceWait::Kind::RealSeconds;
  w.seconds = seconds;
  w.startTime = engine::SequenceClock(true);
  return engine::MakeWait(std::move(w));
}
namespace engine {
// GCC 12 miscompiles a lambda made inside a co_await expression when it owns what it captures
// (a shared_ptr, a string): its captures are released twice. Such a condition must be a named
// local; conditions that own nothing (pointers, numbers, references) may be written in place.
template <class F> constexpr bool SafeInCoAwait =
    std::is_lvalue_reference_v<F> || std::is_trivially_copyable_v<std::remove_cvref_t<F>>;
}  // namespace engine

template <class F> engine::WaitAwaiter WaitUntil(F&& condition) {
  static_assert(engine::SafeInCoAwait<F&&>,
                "bind a condition that owns its captures to a local before co_await (see engine::SafeInCoAwait)");
  engine::SequenceWait w;
  w.kind = engine::SequenceWait::Kind::Until;
  w.condition = std::function<bool()>(condition);
  return engine::MakeWait(std::move(w));
}
template <class F> engine::WaitAwaiter WaitWhile(F&& condition) {
  static_assert(engine::SafeInCoAwait<F&&>,
                "bind a condition that owns its captures to a local before co_await (see engine::SafeInCoAwait)");
  std::function<bool()> c(condition);
  engine::SequenceWait w;
  w.kind = engine::SequenceWait::Kind::Until;
  w.condition = [c = std::move(c)] { return !c(); };
  return engine::MakeWait(std::move(w));
}
