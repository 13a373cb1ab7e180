#pragma once
// The tween records the manager owns: timing and loops shared by every kind, and the kinds
// (values through a setter, a no-op for delayed calls, paths, sequences).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/tween/tween_path.h"
#include "platform/tween.h"

namespace engine {

class SequenceTween;

class TweenCore {
 public:
  virtual ~TweenCore() = default;

  // Top-level play: moves the tween on by `dt` seconds (delay, start, loops, completion).
  void Advance(float dt);
  // Inside a sequence: shows the tween `t` seconds after its place in the timeline (its delay
  // included); `atEnd` when the sequence has passed its whole span.
  void GoTo(float t, bool atEnd);
  // Jumps to the end of the last loop (of the current one when endless), then completes.
  void Complete();
  // Ends the tween (OnKill once); the manager frees it later.
  void Kill();
  // Loop 0, full delay, start value shown again when already started.
  void Restart();
  // Seconds the tween takes inside a timeline: delay + every loop (an endless one counted once).
  float Span() const;

  // From(value) for value tweens; false when the kind or type does not match.
  virtual bool SetFrom(const float* value, int components, bool quaternion);
  // Look-ahead for path tweens; false for other kinds.
  virtual bool SetLookAhead(float lookAhead, PathLookFn onLook);
  virtual SequenceTween* AsSequence() { return nullptr; }

  // Settings.
  float duration = 0;
  float delay = 0;
  int loops = 1;  // -1: endless
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::OutQuad;
  float overshoot = EASE_DEFAULT_OVERSHOOT;
  bool unscaled = false;
  bool relative = false;
  bool paused = false;

  // What it is killed by.
  enum class IdKind : uint8_t { None, Int, String };
  IdKind idKind = IdKind::None;
  int intId = 0;
  std::string stringId;
  const void* target = nullptr;

  std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;

  // State.
  bool started = false;    // start values read, OnStart run
  bool killed = false;
  bool completed = false;  // OnComplete run (top level)
  bool passedEnd = false;  // inside a sequence: OnComplete run for the current pass
  float delayLeft = 0;
  float position = 0;  // seconds into the current loop
  int completedLoops = 0;
  uint32_t restarts = 0;  // bumped by Restart, so a callback that restarts its tween ends the step
  TweenCore* parent = nullptr;  // the sequence it was placed in
  uint32_t slot = 0;

 protected:
  // Reads the start values (called once, when the tween first starts).
  virtual void Startup() {}
  // Shows the tween at eased progress `eased` of loop `loop`.
  virtual void Apply(float eased, int loop) = 0;
  // Shows the very start again (Restart).
  virtual void Rewind() { Render(0, 0); }
  virtual void KillChildren() {}

  void Render(int loop, float local);
  bool Backward(int loop) const { return loopType == LoopType::Yoyo && (loop & 1); }

 private:
  void StartIfNeeded();
  void Finish();
};

// Runs a callback held in a field so that the callback may replace or clear that field, or end
// its tween, while it runs.
void InvokeCallback(std::function<void()>& field);

template <class T>
class ValueTween final : public TweenCore {
 public:
  std::function<T()> getter;
  std::function<void(T)> setter;
  T endValue{};
  T fromValue{};
  bool hasFrom = false;

  bool SetFrom(const float* value, int components, bool quaternion) override;

 protected:
  void Startup() override;
  void Apply(float eased, int loop) override;

 private:
  T start{};
  T end{};
};

// A delayed call: time passes, nothing moves.
class DelayTween final : public TweenCore {
 protected:
  void Apply(float, int) override {}
};

class PathTween final : public TweenCore {
 public:
  std::function<Vector3()> getter;
  std::function<void(Vector3)> setter;
  std::vector<Vector3> waypoints;
  PathType type = PathType::Linear;
  int resolution = 10;

  bool SetLookAhead(float lookAhead, PathLookFn onLook) override;

 protected:
  void Startup() override;
  void Apply(float eased, int loop) override;

 private:
  TweenPath path;
  float lookAhead = 0;
  PathLookFn onLook;
  Vector3 lastDirection{0, 0, 1};
};

class SequenceTween final : public TweenCore {
 public:
  struct Entry {
    TweenCore* tween = nullptr;  // or a callback
    std::function<void()> callback;
    float start = 0;
    float span = 0;
  };

  SequenceTween* AsSequence() override { return this; }
  // Whether tweens and callbacks may still be placed.
  bool CanBuild() const { return !started && !parent && !killed; }
  void Place(TweenCore* tween, float start);
  void PlaceCallback(std::function<void()> fn, float time);
  const std::vector<Entry>& Entries() const { return entries; }

  float lastInsert = 0;

 protected:
  void Startup() override;
  void Apply(float eased, int loop) override;
  void Rewind() override;
  void KillChildren() override;

 private:
  // Moves the timeline from `from` to `to`, driving the tweens that overlap the stretch in time
  // order (reverse order going back) and running the callbacks passed when `fire`.
  void Scrub(float from, float to, bool fire);

  std::vector<Entry> entries;
  float lastTime = -1;  // before the start: callbacks at 0 still run
  int lastLoop = 0;
};

}  // namespace engine
