#pragma once
// Value tweening: values driven over time through setter callbacks, with easing curves, delays,
// loops, paths and sequences, all advanced by one Tweens::Update per frame.
//
//   Tweens::To([&] { return alpha; }, [&](float a) { alpha = a; }, 0.0f, 0.5f)
//       .SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo).SetUpdate(true).SetId(id);
//   TweenSequence s = Tweens::Sequence();
//   s.Append(moveIn).Join(fadeIn).AppendInterval(1).AppendCallback([] { ... });
//
// A tween starts on the first Update after it is created (and after its delay): its start value is
// read from the getter then, so settings chained right after creation all take effect. Once it
// completes (after its last loop) or is killed it is gone: a handle to it then answers IsActive()
// false and every call on it does nothing. Handles are small values; hold them freely.
//
// Everything runs on the main thread. Callbacks may create, kill or complete any tween, including
// their own, while Update runs; tweens created during Update first move on the next Update.
// A callback that throws is reported through the error handler and its tween is killed.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"

namespace engine {
class TweenManager;
}

// Easing curves, f(0) = 0 and f(1) = 1. Back curves overshoot by the tween's overshoot amount.
enum class Ease : uint8_t {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InBounce, OutBounce, InOutBounce,
};
inline constexpr float EASE_DEFAULT_OVERSHOOT = 1.70158f;

// Eased value of `t` (0..1; values outside are clamped).
float EvaluateEase(Ease ease, float t, float overshoot = EASE_DEFAULT_OVERSHOOT);
// Name of an easing curve as written in content ("OutBack").
const char* EaseName(Ease ease);
// Reads an easing curve by its name; false (and `out` untouched) when the name is unknown.
bool ParseEase(std::string_view name, Ease& out);

enum class LoopType : uint8_t {
  Restart,      // every loop runs from the start value to the end value
  Yoyo,         // odd loops run backwards, from the end value to the start value
  Incremental,  // every loop continues from where the last one ended (a sequence restarts)
};

enum class PathType : uint8_t {
  Linear,      // straight segments between waypoints
  CatmullRom,  // a smooth curve through every waypoint
};

// Receives a path tween's position and the unit direction towards the point ahead on the path.
using PathLookFn = std::function<void(Vector3 position, Vector3 direction)>;

// Identity of a tween for the manager; the operations below are on the tween it names.
class TweenRef {
 public:
  bool IsActive() const;   // not yet completed nor killed
  bool IsPlaying() const;  // active and not paused (a tween inside a sequence: its sequence's)
  // Seconds played, without the delay; with loops, over every loop so far.
  float Elapsed(bool includeLoops = true) const;
  // Seconds one loop lasts, or every loop together (infinite for endless loops); 0 when dead.
  float Duration(bool includeLoops = true) const;
  int CompletedLoops() const;
  // Stops the tween now: its OnComplete runs only with `complete`, which first jumps it to its
  // end value. OnKill runs either way.
  void Kill(bool complete = false);
  // Jumps to the end value, runs OnComplete, and ends the tween.
  void Complete();
  // True for a handle that ever named a tween (it may have ended since).
  bool Valid() const { return slot != 0; }
  bool operator==(const TweenRef&) const = default;

 protected:
  void DoSetEase(Ease ease, float overshoot);
  void DoSetDelay(float seconds);
  void DoSetLoops(int count, LoopType type);
  void DoSetUpdate(bool unscaled);
  void DoSetId(int id);
  void DoSetId(std::string_view id);
  void DoSetTarget(const void* target);
  void DoSetRelative(bool relative);
  void DoFrom(const float* value, int components, bool quaternion);
  void DoSetLookAhead(float lookAhead, PathLookFn onLook);
  enum class Callback : uint8_t { Start, Update, StepComplete, Complete, Kill };
  void DoOn(Callback which, std::function<void()> fn);
  void DoPause(bool paused);
  void DoRestart();

  uint32_t slot = 0;        // 0: no tween
  uint32_t generation = 0;  // tells a reused slot from the tween the handle named

  friend class Tweens;
  friend class TweenSequence;
  friend class engine::TweenManager;
};

// Chainable settings shared by tweens and sequences. Ease, loops, time source and callbacks may
// change at any time; delay, relative and From only before the tween starts. Settings on a tween
// placed in a sequence must be made before it is placed there (the sequence lays it out then).
template <class Self>
class TweenSettings : public TweenRef {
 public:
  Self& SetEase(Ease ease, float overshoot = EASE_DEFAULT_OVERSHOOT) { DoSetEase(ease, overshoot); return Me(); }
  // Waits this long before starting (only before the first loop; Restart waits again).
  Self& SetDelay(float seconds) { DoSetDelay(seconds); return Me(); }
  // Plays `count` loops in all; -1 loops forever (inside a sequence: once).
  Self& SetLoops(int count, LoopType type = LoopType::Restart) { DoSetLoops(count, type); return Me(); }
  // Unscaled tweens advance on real time, so they keep moving while the time scale is 0.
  Self& SetUpdate(bool unscaled) { DoSetUpdate(unscaled); return Me(); }
  // An identifier to kill by; a tween has one identifier, a later SetId replaces it.
  Self& SetId(int id) { DoSetId(id); return Me(); }
  Self& SetId(std::string_view id) { DoSetId(id); return Me(); }
  Self& SetId(const char* id) { DoSetId(std::string_view(id)); return Me(); }
  // The object the tween animates, to kill by (Tweens::Kill(target)).
  Self& SetTarget(const void* target) { DoSetTarget(target); return Me(); }
  // The end value is an offset from the start value (for rotations: a turn after the start one).
  Self& SetRelative(bool relative = true) { DoSetRelative(relative); return Me(); }
  // Starts from `value` instead of the current one, and shows it at once (value tweens only;
  // a value of another type than the tween's is ignored).
  Self& From(float value) { DoFrom(&value, 1, false); return Me(); }
  Self& From(Vector2 value) { DoFrom(&value.x, 2, false); return Me(); }
  Self& From(Vector3 value) { DoFrom(&value.x, 3, false); return Me(); }
  Self& From(Color value) { DoFrom(&value.r, 4, false); return Me(); }
  Self& From(Quaternion value) {
    const float q[4] = {value.x, value.y, value.z, value.w};
    DoFrom(q, 4, true);
    return Me();
  }
  // Path tweens: also report the direction towards the point `lookAhead` (fraction of the path
  // length) ahead, every frame.
  Self& SetLookAhead(float lookAhead, PathLookFn onLook) { DoSetLookAhead(lookAhead, std::move(onLook)); return Me(); }
  Self& OnStart(std::function<void()> fn) { DoOn(Callback::Start, std::move(fn)); return Me(); }            // first start, once
  Self& OnUpdate(std::function<void()> fn) { DoOn(Callback::Update, std::move(fn)); return Me(); }          // every frame it moves
  Self& OnStepComplete(std::function<void()> fn) { DoOn(Callback::StepComplete, std::move(fn)); return Me(); }  // each loop's end
  Self& OnComplete(std::function<void()> fn) { DoOn(Callback::Complete, std::move(fn)); return Me(); }      // once, at the end
  Self& OnKill(std::function<void()> fn) { DoOn(Callback::Kill, std::move(fn)); return Me(); }              // once, when removed
  Self& Pause() { DoPause(true); return Me(); }
  Self& Play() { DoPause(false); return Me(); }
  // Back to the start value, loop 0 and the full delay, playing.
  Self& Restart() { DoRestart(); return Me(); }

 private:
  Self& Me() { return static_cast<Self&>(*this); }
};

class Tween : public TweenSettings<Tween> {};

// A timeline of tweens, intervals and callbacks, played as one tween. A tween placed in it is
// driven by it from then on (its own pause, kill and identifier no longer count) and ends with it.
// Building is possible only until the sequence starts.
class TweenSequence : public TweenSettings<TweenSequence> {
 public:
  // Places `tween` at the end of the timeline.
  TweenSequence& Append(const TweenRef& tween);
  // Places `tween` at the start time of the last tween placed.
  TweenSequence& Join(const TweenRef& tween);
  // Places `tween` at `seconds` from the start of the timeline.
  TweenSequence& Insert(float seconds, const TweenRef& tween);
  TweenSequence& AppendInterval(float seconds);
  TweenSequence& AppendCallback(std::function<void()> fn);
  TweenSequence& InsertCallback(float seconds, std::function<void()> fn);
  operator Tween() const {
    Tween t;
    static_cast<TweenRef&>(t) = *this;
    return t;
  }
};

// The tween manager: creates tweens and advances them.
class Tweens {
 public:
  // Drives a value from its current value (read by `getter` at start) to `endValue`.
  static Tween To(std::function<float()> getter, std::function<void(float)> setter, float endValue, float duration);
  static Tween To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 endValue, float duration);
  static Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 endValue, float duration);
  static Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color endValue, float duration);
  // Rotations take the shortest way (spherical interpolation); turns of more than half a circle
  // need a Vector3 tween of angles.
  static Tween To(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter, Quaternion endValue, float duration);
  // A value of no object: `onUpdate` receives it every frame.
  static Tween Virtual(float from, float to, float duration, std::function<void(float)> onUpdate);
  // Runs `callback` after `seconds`.
  static Tween DelayedCall(float seconds, std::function<void()> callback);
  // Moves a position along the current position followed by `waypoints` (the first waypoint is
  // skipped when it is the current position) at constant speed; a curve is measured with
  // `resolution` samples per segment.
  static Tween Path(std::function<Vector3()> getter, std::function<void(Vector3)> setter, std::vector<Vector3> waypoints,
                    float duration, PathType type = PathType::Linear, int resolution = 10);
  // An empty sequence, playing (linear easing unless set).
  static TweenSequence Sequence();

  // Advances every playing tween: scaled ones by `scaledDelta`, unscaled ones by `unscaledDelta`.
  // Called once per frame by the engine.
  static void Update(float scaledDelta, float unscaledDelta);

  // Kill every tween (not placed in a sequence) with this identifier or target; answers how many.
  static int Kill(int id, bool complete = false);
  static int Kill(std::string_view id, bool complete = false);
  static int Kill(const char* id, bool complete = false) { return Kill(std::string_view(id), complete); }
  static int Kill(const std::string& id, bool complete = false) { return Kill(std::string_view(id), complete); }
  static int Kill(const void* target, bool complete = false);
  static int KillAll(bool complete = false);
  // Number of active tweens and sequences (tweens inside a sequence are not counted).
  static int ActiveCount();

  // Easing of new tweens (sequences excepted); OutQuad unless set.
  static void SetDefaultEase(Ease ease);
  // Where misuse and failing callbacks are reported; the standard error stream unless set.
  static void SetErrorHandler(std::function<void(const std::string&)> handler);
};
