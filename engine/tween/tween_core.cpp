/*
 * Turns elapsed time into values and callbacks. Advance moves a top-level tween by a frame's time,
 * while GoTo places a sequence's child at an absolute time; both go through Render, which eases
 * the progress and passes it to the kind's Apply. A sequence's Apply scrubs its timeline and calls
 * GoTo on its children, so nested sequences recurse. Start values are read once, before the first
 * Render. User callbacks may kill or restart the tween at almost any step, so `killed`, and where
 * needed `restarts`, is checked again after them.
 */
#include "engine/tween/tween_core.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace engine {

// A child reaching the end of its span within this much counts as finished (sums of float
// start times and spans do not round-trip exactly).
constexpr float END_TOLERANCE = 1e-5f;

// The function is moved out before it runs, so assigning a new one to the field does not destroy
// the one executing, and the new one is kept. A nested call finds the field empty and does
// nothing. The field is touched again afterwards, so the tween must stay allocated throughout.
void InvokeCallback(std::function<void()>& field) {
  if (!field) return;
  std::function<void()> fn = std::move(field);
  field = nullptr;
  fn();
  if (!field) field = std::move(fn);
}

namespace {
// Runs a callback that may run only once.
void InvokeOnce(std::function<void()>& field) {
  if (!field) return;
  std::function<void()> fn = std::move(field);
  field = nullptr;
  fn();
}
}  // namespace

// ---- timing ---------------------------------------------------------------------------------

float TweenCore::Span() const { return delay + duration * float(std::max(loops, 1)); }

void TweenCore::StartIfNeeded() {
  if (started) return;
  // Set first, so a callback that re-enters cannot start the tween twice. Restart leaves it set,
  // so start values are not read again and onStart does not repeat.
  started = true;
  Startup();
  InvokeOnce(onStart);
}

void TweenCore::Render(int loop, float local) {
  // Without a duration the progress is simply 1, the end. A backward loop flips progress before
  // easing, so it retraces the same curve: a quarter of the way into it shows the value for 0.75.
  float f = duration > 0 ? local / duration : 1;
  if (Backward(loop)) f = 1 - f;
  Apply(EvaluateEase(ease, f, overshoot), loop);
}

void TweenCore::Advance(float dt) {
  if (delayLeft > 0) {
    delayLeft -= dt;
    if (delayLeft > 0) return;
    // The frame time left after the delay goes into the tween: with 0.1 s of delay left and a 0.25
    // s frame, it starts 0.15 s in.
    dt = -delayLeft;
    delayLeft = 0;
  }
  // A callback that calls Restart resets the position and loop count; carrying on with this step
  // would overwrite them.
  const uint32_t epoch = restarts;
  auto stop = [&] { return killed || restarts != epoch; };
  StartIfNeeded();
  if (stop()) return;
  position += dt;
  // A long frame over many short loops: skip the whole loops but the last one it passes.
  if (duration > 0 && position >= 2 * duration) {
    // With duration 1, endless loops and position 5.5, four loops are skipped and 1.5 s remain:
    // one loop ends normally and the next shows 0.5. onStepComplete does not run for skipped
    // loops. A finite count keeps its last loop, so the end is still rendered.
    double whole = std::floor(double(position) / double(duration)) - 1;
    if (loops >= 0) whole = std::min(whole, double(loops - 1 - completedLoops));
    if (whole > 0) {
      // Keeps the value within what the cast to int can hold.
      whole = std::min(whole, 1e9);
      completedLoops += int(whole);
      position -= float(whole * double(duration));
    }
  }
  for (;;) {
    if (position < duration) {
      Render(completedLoops, position);
      if (stop()) return;
      InvokeCallback(onUpdate);
      return;
    }
    // Shows the exact end of the loop before its callbacks run, even if the frame went past it.
    Render(completedLoops, duration);
    if (stop()) return;
    if (loops >= 0 && completedLoops + 1 >= loops) {
      position = duration;
      InvokeCallback(onUpdate);
      if (stop()) return;
      InvokeCallback(onStepComplete);
      if (stop()) return;
      Finish();
      return;
    }
    // Runs before the count goes up, so the callback still sees the index of the loop that just
    // ended.
    InvokeCallback(onStepComplete);
    if (stop()) return;
    ++completedLoops;
    position -= duration;
    // Without this exit an endless tween of zero duration would never leave the for loop.
    if (duration <= 0) {  // one loop per frame
      position = 0;
      Render(completedLoops, 0);
      if (stop()) return;
      InvokeCallback(onUpdate);
      return;
    }
  }
}

void TweenCore::GoTo(float t, bool atEnd) {
  const float inner = t - delay;
  if (inner < 0 && !atEnd) {
    // Still inside its delay: a child that never started is left alone. One that did start has
    // been scrubbed back, so its start is shown and its end callbacks are armed again.
    if (!started) return;
    passedEnd = false;
    completedLoops = 0;
    position = 0;
    Render(0, 0);
    if (!killed) InvokeCallback(onUpdate);
    return;
  }
  StartIfNeeded();
  if (killed) return;
  const int count = loops < 0 ? 1 : std::max(loops, 1);
  int loop = count - 1;
  float local = duration;
  if (!atEnd && duration > 0) {
    // The cap puts the exact end in the last loop, not one beyond it. With duration 2 and 3 loops,
    // inner = 5 gives loop 2 at 1 s, and inner = 6 gives loop 2 at 2 s.
    loop = std::min(int(inner / duration), count - 1);
    local = std::min(inner - float(loop) * duration, duration);
  }
  completedLoops = loop;
  position = local;
  Render(loop, local);
  if (killed) return;
  InvokeCallback(onUpdate);
  if (killed) return;
  if (!atEnd) {
    passedEnd = false;
  } else if (!passedEnd) {
    // The end callbacks run once per pass, however often the child is shown at its end. They stay
    // in their fields because a looping sequence needs them again.
    passedEnd = true;
    InvokeCallback(onStepComplete);
    if (!killed) InvokeCallback(onComplete);
  }
}

void TweenCore::Finish() {
  completed = true;
  InvokeOnce(onComplete);
  Kill();
}

void TweenCore::Complete() {
  if (killed || completed) return;
  const uint32_t epoch = restarts;
  auto stop = [&] { return killed || restarts != epoch; };
  StartIfNeeded();
  if (stop()) return;
  // An endless tween ends with its current loop. Loops that are jumped over get no onStepComplete
  // of their own; it runs once.
  const int last = loops < 0 ? completedLoops : std::max(loops, 1) - 1;
  completedLoops = last;
  position = duration;
  delayLeft = 0;
  Render(last, duration);
  if (stop()) return;
  InvokeCallback(onUpdate);
  if (stop()) return;
  InvokeCallback(onStepComplete);
  if (stop()) return;
  Finish();
}

void TweenCore::Kill() {
  if (killed) return;
  // Set before anything else runs, so a Kill from within onKill returns at once. Children are
  // killed first, and onKill then sees them dead.
  killed = true;
  KillChildren();
  InvokeOnce(onKill);
}

void TweenCore::Restart() {
  if (killed) return;
  ++restarts;
  completedLoops = 0;
  position = 0;
  delayLeft = delay;
  paused = false;
  completed = false;
  // A tween that has not started has no start value to show yet.
  if (started) Rewind();
}

bool TweenCore::SetFrom(const float*, int, bool) { return false; }
bool TweenCore::SetLookAhead(float, PathLookFn) { return false; }

// ---- values ---------------------------------------------------------------------------------

namespace {

template <class T> constexpr int COMPONENTS = 0;
template <> constexpr int COMPONENTS<float> = 1;
template <> constexpr int COMPONENTS<Vector2> = 2;
template <> constexpr int COMPONENTS<Vector3> = 3;
template <> constexpr int COMPONENTS<Color> = 4;
template <> constexpr int COMPONENTS<Quaternion> = 4;

template <class T> T FromFloats(const float* v);
template <> float FromFloats<float>(const float* v) { return v[0]; }
template <> Vector2 FromFloats<Vector2>(const float* v) { return {v[0], v[1]}; }
template <> Vector3 FromFloats<Vector3>(const float* v) { return {v[0], v[1], v[2]}; }
template <> Color FromFloats<Color>(const float* v) { return {v[0], v[1], v[2], v[3]}; }
// The floats arrive as x, y, z, w, while the constructor takes w first.
template <> Quaternion FromFloats<Quaternion>(const float* v) { return Quaternion(v[3], v[0], v[1], v[2]); }

// Offset end values (SetRelative).
float Offset(float a, float b) { return a + b; }
Vector2 Offset(Vector2 a, Vector2 b) { return a + b; }
Vector3 Offset(Vector3 a, Vector3 b) { return a + b; }
Color Offset(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
Quaternion Offset(Quaternion a, Quaternion b) { return a * b; }

// Value after `loops` whole loops plus `e` of the next (loops > 0 only for incremental loops).
template <class V> V Interpolate(V a, V b, float e, int loops) { return a + (b - a) * (float(loops) + e); }
Color Interpolate(Color a, Color b, float e, int loops) {
  const float k = float(loops) + e;
  return {a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k, a.a + (b.a - a.a) * k};
}
Quaternion Interpolate(Quaternion a, Quaternion b, float e, int loops) {
  Quaternion q = glm::slerp(a, b, e);
  if (loops > 0) {
    // `step` is the turn from a to b, added once for every finished loop. For a 90 degree turn,
    // two loops and e = 0.5 give 45 + 180 = 225 degrees. A near-zero angle is skipped because its
    // axis means nothing.
    const Quaternion step = b * glm::inverse(a);
    const float angle = glm::angle(step);
    if (angle > 1e-6f) q = glm::angleAxis(angle * float(loops), glm::axis(step)) * q;
  }
  return q;
}

template <class T> T InitialValue() { return T{}; }
template <> Vector2 InitialValue<Vector2>() { return Vector2(0); }
template <> Vector3 InitialValue<Vector3>() { return Vector3(0); }
template <> Quaternion InitialValue<Quaternion>() { return Quaternion(1, 0, 0, 0); }

}  // namespace

template <class T>
bool ValueTween<T>::SetFrom(const float* value, int components, bool quaternion) {
  // Color and Quaternion both have four components, so the flag tells them apart. After the start
  // it is too late, as the start value has been read.
  if (started || components != COMPONENTS<T> || quaternion != std::is_same_v<T, Quaternion>) return false;
  fromValue = FromFloats<T>(value);
  hasFrom = true;
  // Shows the value at once, without waiting for the delay or the first frame.
  if (setter) setter(fromValue);
  return true;
}

template <class T>
void ValueTween<T>::Startup() {
  start = hasFrom ? fromValue : getter ? getter() : InitialValue<T>();
  end = relative ? Offset(start, endValue) : endValue;
}

template <class T>
void ValueTween<T>::Apply(float eased, int loop) {
  // Incremental loops add the whole distance each time: from 0 to 10, loop 2 at 0.5 gives 25.
  if (setter) setter(Interpolate(start, end, eased, loopType == LoopType::Incremental ? loop : 0));
}

template class ValueTween<float>;
template class ValueTween<Vector2>;
template class ValueTween<Vector3>;
template class ValueTween<Color>;
template class ValueTween<Quaternion>;

// ---- paths ----------------------------------------------------------------------------------

bool PathTween::SetLookAhead(float ahead, PathLookFn fn) {
  lookAhead = std::clamp(ahead, 0.0f, 1.0f);
  onLook = std::move(fn);
  return true;
}

void PathTween::Startup() {
  const Vector3 start = getter ? getter() : waypoints.empty() ? Vector3(0) : waypoints.front();
  std::vector<Vector3> points;
  points.reserve(waypoints.size() + 1);
  points.push_back(start);
  for (size_t i = 0; i < waypoints.size(); ++i) {
    const Vector3 w = relative ? start + waypoints[i] : waypoints[i];
    // A first waypoint that coincides with the start would only add a segment of almost no length.
    if (i == 0 && glm::distance(w, start) < 1e-4f) continue;
    points.push_back(w);
  }
  path.Build(std::move(points), type, resolution);
  // Gives onLook a heading before any movement. It looks at least 0.01 ahead, so a look-ahead of
  // zero still yields a direction.
  const Vector3 ahead = path.PointAt(std::max(lookAhead, 0.01f)) - path.PointAt(0);
  if (glm::length(ahead) > 1e-6f) lastDirection = glm::normalize(ahead);
}

void PathTween::Apply(float eased, int loop) {
  Vector3 offset(0);
  if (loopType == LoopType::Incremental && loop > 0) {
    const std::vector<Vector3>& w = path.Waypoints();
    offset = (w.back() - w.front()) * float(loop);
  }
  const Vector3 p = path.PointAt(eased) + offset;
  if (setter) setter(p);
  if (!onLook || killed) return;
  // On the way back the direction of travel is towards smaller progress.
  const float aheadAt = Backward(loop) ? eased - lookAhead : eased + lookAhead;
  const Vector3 d = path.PointAt(aheadAt) + offset - p;
  const float length = glm::length(d);
  if (length > 1e-5f) lastDirection = d / length;  // at the very end: keep the last heading
  PathLookFn fn = std::move(onLook);
  onLook = nullptr;
  fn(p, lastDirection);
  if (!onLook) onLook = std::move(fn);
}

// ---- sequences ------------------------------------------------------------------------------

void SequenceTween::Place(TweenCore* tween, float start) {
  Entry e;
  e.tween = tween;
  e.start = start;
  // The span is fixed here, so the child's delay, duration and loops must be set before it is
  // placed.
  e.span = tween->Span();
  tween->parent = this;
  entries.push_back(std::move(e));
  duration = std::max(duration, start + entries.back().span);
  lastInsert = start;
}

void SequenceTween::PlaceCallback(std::function<void()> fn, float time) {
  Entry e;
  e.callback = std::move(fn);
  e.start = time;
  entries.push_back(std::move(e));
  duration = std::max(duration, time);
}

void SequenceTween::Startup() {
  // Scrub relies on time order; the stable sort keeps entries with equal starts in the order they
  // were placed.
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.start < b.start; });
}

void SequenceTween::Apply(float eased, int loop) {
  const float t = std::clamp(eased, 0.0f, 1.0f) * duration;
  if (loop != lastLoop) {
    lastLoop = loop;
    if (loopType != LoopType::Yoyo) {  // a new loop starts over (incremental included)
      const uint32_t epoch = restarts;
      // Puts the children back to the start without firing the sequence's own callbacks. Yoyo
      // skips this, since its next loop plays on from where it stands.
      if (lastTime > 0) Scrub(lastTime, 0, false);
      if (killed || restarts != epoch) return;
      lastTime = -1;
    }
  }
  const float from = lastTime;
  // Stored before scrubbing, because a callback may restart the sequence, and a later write would
  // undo the reset made by Rewind.
  lastTime = t;
  Scrub(from, t, true);
}

void SequenceTween::Rewind() {
  if (lastTime > 0) Scrub(lastTime, 0, false);
  lastTime = -1;
  lastLoop = 0;
}

void SequenceTween::Scrub(float from, float to, bool fire) {
  const uint32_t epoch = restarts;
  auto stop = [&] { return killed || restarts != epoch; };
  const bool forward = to >= from;
  const size_t n = entries.size();
  for (size_t k = 0; k < n; ++k) {
    Entry& e = entries[forward ? k : n - 1 - k];
    if (!e.tween) {
      // The stretch excludes `from` and includes `to`, so a callback at 1 s fires once over the
      // steps 0.5 to 1 and 1 to 1.5.
      const bool passed = forward ? e.start > from && e.start <= to : e.start < from && e.start >= to;
      if (fire && passed) InvokeCallback(e.callback);
    } else if (!e.tween->killed && e.start <= std::max(from, to) && e.start + e.span >= std::min(from, to)) {
      const float local = to - e.start;
      // A child jumped over in one frame still reaches its end: with start 2 and span 1, a move
      // from 1 to 5 clamps local from 3 to 1 and passes atEnd.
      e.tween->GoTo(std::clamp(local, 0.0f, e.span), local >= e.span - END_TOLERANCE);
    }
    if (stop()) return;
  }
}

void SequenceTween::KillChildren() {
  for (Entry& e : entries)
    if (e.tween) e.tween->Kill();
}

}  // namespace engine
