/*
 * Keeps tweens alive from creation until they end, steps the top-level ones on each Update, and
 * implements the public Tweens, TweenRef and TweenSequence calls on top of that. The factories
 * build a core and hand it to Add, which gives back a slot and generation; later calls on the
 * handle go through Find, so a handle to an ended tween resolves to null and the call does
 * nothing. Steps that may run user callbacks go through Guard, which raises `depth`; ended tweens
 * are only marked, and Compact frees them once `depth` is back to zero. Raw core pointers
 * therefore stay valid during a step, but must not be used after an outermost Guard returns.
 * Tweens placed in a sequence leave the active list and are freed together with their sequence.
 */
#include "engine/tween/tween_manager.h"

#include <cmath>
#include <exception>
#include <iostream>
#include <limits>

namespace engine {

TweenManager& TweenManager::Get() {
  static TweenManager manager;
  return manager;
}

// Reuses the most recently freed slot before growing the table. The new tween goes to the end of
// `active`, so one added during an Update lies beyond the range that Update walks.
TweenRef TweenManager::Add(std::unique_ptr<TweenCore> core) {
  uint32_t index;
  if (!freeSlots.empty()) {
    index = freeSlots.back();
    freeSlots.pop_back();
  } else {
    index = uint32_t(slots.size());
    slots.emplace_back();
  }
  core->slot = index;
  active.push_back(core.get());
  slots[index].core = std::move(core);
  return RefOf(slots[index].core.get());
}

// Reads the generation the slot has now, so `core` must still be held by its slot.
TweenRef TweenManager::RefOf(const TweenCore* core) const {
  TweenRef ref;
  if (!core) return ref;
  ref.slot = core->slot;
  ref.generation = slots[core->slot].generation;
  return ref;
}

TweenCore* TweenManager::Find(const TweenRef& ref) const {
  const uint32_t s = ref.slot;
  // Slot 0 is reserved for "no tween". A generation mismatch means the slot was freed since the
  // handle was made: a handle with slot 3, generation 1 stops matching as soon as Free raises slot
  // 3 to generation 2.
  if (s == 0 || s >= slots.size() || slots[s].generation != ref.generation) return nullptr;
  TweenCore* core = slots[s].core.get();
  // A killed tween counts as gone at once, although its memory stays until the next compaction.
  return core && !core->killed ? core : nullptr;
}

void TweenManager::Update(float scaledDelta, float unscaledDelta) {
  if (updating) return;  // called from inside a callback
  // Written as a negated comparison so that NaN becomes 0 as well as negative deltas.
  if (!(scaledDelta > 0)) scaledDelta = 0;
  if (!(unscaledDelta > 0)) unscaledDelta = 0;
  CompactIfIdle();
  updating = true;
  // Held for the whole loop so that the Guard around each tween cannot compact: that would shrink
  // `active` and free cores while they are still being indexed here.
  ++depth;
  const size_t n = active.size();  // tweens created by callbacks wait for the next frame
  for (size_t i = 0; i < n; ++i) {
    TweenCore* core = active[i];
    // An earlier callback in this same pass may have killed, paused or nested this tween, so the
    // flags are read just before the step.
    if (core->killed || core->parent || core->paused) continue;
    const float dt = core->unscaled ? unscaledDelta : scaledDelta;
    Guard(core, [&] { core->Advance(dt); });
    // A tween can end by itself inside Advance without passing through KillCore, so the list is
    // marked here.
    if (core->killed) dirty = true;
  }
  --depth;
  updating = false;
  CompactIfIdle();
}

void TweenManager::KillCore(TweenCore* core, bool complete) {
  if (!core || core->killed) return;
  // Set before Guard, because Guard may compact on its way out. When no other step is running,
  // `core` is freed by the time this returns.
  dirty = true;
  Guard(core, [&] {
    if (complete)
      core->Complete();
    else
      core->Kill();
  });
}

// Works in two passes: it collects handles first, then resolves each again. If killing the first
// match makes its callback kill the second, Find answers null for the second and it is not
// counted.
int TweenManager::KillWhere(const std::function<bool(const TweenCore&)>& match, bool complete) {
  // Callbacks of the killed tweens may add tweens; only those here now are looked at.
  std::vector<TweenRef> matches;
  for (TweenCore* core : active)
    if (!core->killed && !core->parent && match(*core)) matches.push_back(RefOf(core));
  int count = 0;
  ++depth;  // one compaction at the end, not one per tween
  for (const TweenRef& ref : matches)
    if (TweenCore* core = Find(ref)) {
      KillCore(core, complete);
      ++count;
    }
  --depth;
  CompactIfIdle();
  return count;
}

// Counts by flags instead of taking the list's size, since killed and nested tweens stay in
// `active` until the next compaction.
int TweenManager::ActiveCount() const {
  int count = 0;
  for (const TweenCore* core : active)
    if (!core->killed && !core->parent) ++count;
  return count;
}

void TweenManager::Report(const std::string& message) const {
  if (errorHandler)
    errorHandler(message);
  else
    std::cerr << "[Tweens] " << message << "\n";
}

// Must be called from inside a catch block, as Guard does: the bare `throw` below rethrows the
// exception being handled to read its message, and with none in flight it would terminate the
// program.
void TweenManager::Fail(TweenCore* core) {
  std::string what = "unknown error";
  try {
    throw;
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
  }
  Report("a tween callback failed (" + what + "); the tween is killed");
  // The step may have marked the tween as killed before it threw, in which case Kill is skipped
  // below but the tween still has to be collected.
  dirty = true;
  if (!core->killed) {
    // Kill can run user code that throws too. An exception leaving this function would skip the
    // `--depth` in Guard, and with `depth` stuck above zero nothing would be freed again.
    try {
      core->Kill();
    } catch (...) {
      Report("a tween's OnKill failed as well");
    }
  }
}

void TweenManager::CompactIfIdle() {
  // With `depth` above zero some caller further up the stack still holds core pointers; `dirty`
  // stays set, so the outermost one does the work.
  if (depth == 0 && dirty) Compact();
}

void TweenManager::Compact() {
  ++depth;  // a tween's destructor may run user code that kills tweens
  // Cleared before anything is freed, so a kill made by a destructor sets it again and the next
  // idle check picks it up.
  dirty = false;
  ended.clear();
  size_t kept = 0;
  // Filters the list in place, keeping order; `kept` never passes the read position. With A
  // killed, B live, C nested and D live, the list becomes B, D and only A goes to `ended`.
  for (TweenCore* core : active) {
    if (core->parent) continue;  // driven by its sequence now
    if (core->killed)
      ended.push_back(core);
    else
      active[kept++] = core;
  }
  // The list is whole again before the first Free, because a destructor may add tweens, which
  // appends to `active`.
  active.resize(kept);
  std::vector<TweenCore*> doomed;
  doomed.swap(ended);
  for (TweenCore* core : doomed) Free(core);
  doomed.clear();
  ended.swap(doomed);  // keeps its capacity for the next time
  --depth;
}

void TweenManager::Free(TweenCore* core) {
  // Nested tweens are no longer in `active`, so their sequence is the one that must free them,
  // recursively for sequences inside sequences. Entries without a tween are skipped.
  if (SequenceTween* seq = core->AsSequence())
    for (const SequenceTween::Entry& e : seq->Entries())
      if (e.tween) Free(e.tween);
  const uint32_t s = core->slot;
  // The slot is emptied, given a new generation and listed as free before the tween is destroyed,
  // so a destructor that adds a tween can be given this very slot.
  std::unique_ptr<TweenCore> owned = std::move(slots[s].core);
  // On overflow the counter skips 0 and goes back to 1, the value a new slot starts with.
  if (++slots[s].generation == 0) slots[s].generation = 1;
  freeSlots.push_back(s);
  owned.reset();  // last: the destructor may run user code that adds tweens (and grows `slots`)
}

}  // namespace engine

// ---- public surface -------------------------------------------------------------------------

using engine::TweenCore;
using engine::TweenManager;

namespace {

TweenManager& M() { return TweenManager::Get(); }

// Negative, NaN and infinite times all become 0.
float SafeDuration(float seconds) { return seconds > 0 && std::isfinite(seconds) ? seconds : 0; }

// Shared by the To overloads and Virtual. The default ease is copied in here, so changing it later
// leaves existing tweens as they are. Virtual passes a null getter and supplies the start value
// itself.
template <class T>
Tween MakeValue(std::function<T()> getter, std::function<void(T)> setter, T endValue, float duration) {
  auto core = std::make_unique<engine::ValueTween<T>>();
  core->getter = std::move(getter);
  core->setter = std::move(setter);
  core->endValue = endValue;
  core->duration = SafeDuration(duration);
  core->ease = M().defaultEase;
  Tween t;
  static_cast<TweenRef&>(t) = M().Add(std::move(core));
  return t;
}

// A top-level tween the handle names: nested tweens are driven by their sequence only.
TweenCore* Controllable(const TweenRef& ref) {
  TweenCore* core = M().Find(ref);
  return core && !core->parent ? core : nullptr;
}

}  // namespace

bool TweenRef::IsActive() const { return M().Find(*this) != nullptr; }

// Climbs to the outermost sequence and reads its pause flag, since DoPause acts on top-level
// tweens only. An ended tween is not playing.
bool TweenRef::IsPlaying() const {
  const TweenCore* core = M().Find(*this);
  while (core && core->parent) core = core->parent;
  return core && !core->paused;
}

float TweenRef::Elapsed(bool includeLoops) const {
  const TweenCore* core = M().Find(*this);
  if (!core) return 0;
  // With a duration of 2, 3 completed loops and a position of 0.5, this gives 6.5 with loops and
  // 0.5 without.
  return (includeLoops ? float(core->completedLoops) * core->duration : 0) + core->position;
}

float TweenRef::Duration(bool includeLoops) const {
  const TweenCore* core = M().Find(*this);
  if (!core) return 0;
  if (!includeLoops) return core->duration;
  // A negative loop count means endless. Otherwise a duration of 2 with 3 loops gives 6.
  if (core->loops < 0) return std::numeric_limits<float>::infinity();
  return core->duration * float(std::max(core->loops, 1));
}

int TweenRef::CompletedLoops() const {
  const TweenCore* core = M().Find(*this);
  return core ? core->completedLoops : 0;
}

// Controllable answers null for ended and nested tweens, and KillCore ignores null.
void TweenRef::Kill(bool complete) { M().KillCore(Controllable(*this), complete); }

void TweenRef::Complete() { M().KillCore(Controllable(*this), true); }

void TweenRef::DoSetEase(Ease ease, float overshoot) {
  if (TweenCore* core = M().Find(*this)) {
    core->ease = ease;
    core->overshoot = overshoot;
  }
}

void TweenRef::DoSetDelay(float seconds) {
  TweenCore* core = M().Find(*this);
  if (!core) return;
  // A nested tween's place in time comes from its sequence, so a delay is refused there as well as
  // after the start.
  if (core->started || core->parent) {
    M().Report("SetDelay on a tween that has started or is in a sequence is ignored");
    return;
  }
  core->delay = core->delayLeft = SafeDuration(seconds);
}

void TweenRef::DoSetLoops(int count, LoopType type) {
  TweenCore* core = M().Find(*this);
  if (!core) return;
  // Every negative count is stored as -1, and 0 becomes a single run.
  core->loops = count < 0 ? -1 : std::max(count, 1);
  core->loopType = type;
}

void TweenRef::DoSetUpdate(bool unscaled) {
  if (TweenCore* core = M().Find(*this)) core->unscaled = unscaled;
}

void TweenRef::DoSetId(int id) {
  if (TweenCore* core = M().Find(*this)) {
    // A tween has one id, of one kind. Kill compares the kind first, so an `intId` left from
    // before cannot match once a string id is set.
    core->idKind = TweenCore::IdKind::Int;
    core->intId = id;
    core->stringId.clear();
  }
}

void TweenRef::DoSetId(std::string_view id) {
  if (TweenCore* core = M().Find(*this)) {
    core->idKind = TweenCore::IdKind::String;
    core->stringId = id;
  }
}

void TweenRef::DoSetTarget(const void* target) {
  if (TweenCore* core = M().Find(*this)) core->target = target;
}

void TweenRef::DoSetRelative(bool relative) {
  TweenCore* core = M().Find(*this);
  if (!core) return;
  if (core->started) {
    M().Report("SetRelative on a tween that has started is ignored");
    return;
  }
  core->relative = relative;
}

void TweenRef::DoFrom(const float* value, int components, bool quaternion) {
  TweenCore* core = M().Find(*this);
  if (!core) return;
  bool accepted = false;
  // SetFrom may call the user's setter. If that throws, `accepted` stays false but Guard has ended
  // the tween, so the check below finds nothing and no second message is reported. `core` may be
  // freed by then, hence the lookup by handle.
  M().Guard(core, [&] { accepted = core->SetFrom(value, components, quaternion); });
  if (!accepted && M().Find(*this))  // the setter may have ended the tween
    M().Report("From ignored: the tween has started, is no value tween, or has another value type");
}

void TweenRef::DoSetLookAhead(float lookAhead, PathLookFn onLook) {
  TweenCore* core = M().Find(*this);
  if (core && !core->SetLookAhead(lookAhead, std::move(onLook))) M().Report("SetLookAhead applies to path tweens only");
}

// Each event holds one function; setting it again replaces the earlier one.
void TweenRef::DoOn(Callback which, std::function<void()> fn) {
  TweenCore* core = M().Find(*this);
  if (!core) return;
  switch (which) {
    case Callback::Start: core->onStart = std::move(fn); break;
    case Callback::Update: core->onUpdate = std::move(fn); break;
    case Callback::StepComplete: core->onStepComplete = std::move(fn); break;
    case Callback::Complete: core->onComplete = std::move(fn); break;
    case Callback::Kill: core->onKill = std::move(fn); break;
  }
}

void TweenRef::DoPause(bool paused) {
  if (TweenCore* core = Controllable(*this)) core->paused = paused;
}

void TweenRef::DoRestart() {
  if (TweenCore* core = Controllable(*this)) M().Guard(core, [&] { core->Restart(); });
}

// ---- sequences ------------------------------------------------------------------------------

namespace {

// Gate for all the building calls: silent when the sequence has ended, reported when it exists but
// can no longer be changed.
engine::SequenceTween* Building(const TweenRef& ref) {
  TweenCore* core = M().Find(ref);
  engine::SequenceTween* seq = core ? core->AsSequence() : nullptr;
  if (!seq) return nullptr;
  if (!seq->CanBuild()) {
    M().Report("a sequence that has started or is inside another takes no more tweens");
    return nullptr;
  }
  return seq;
}

// The tween to place, or null (reported) when it cannot be placed in `seq`.
TweenCore* Placeable(engine::SequenceTween* seq, const TweenRef& ref) {
  TweenCore* core = M().Find(ref);
  if (!core) return nullptr;  // ended already: nothing to place
  bool cycle = false;
  // Starts at `seq` itself and climbs its parents, which refuses both placing a sequence in itself
  // and placing one that already contains it. Either would make a loop that Free would follow
  // without end.
  for (const TweenCore* p = seq; p; p = p->parent) cycle = cycle || p == core;
  if (cycle || core->parent || core->started) {
    M().Report("a tween that has started, is in a sequence already, or holds this sequence cannot be placed");
    return nullptr;
  }
  return core;
}

}  // namespace

TweenSequence& TweenSequence::Append(const TweenRef& tween) {
  // Starts at the current end of the sequence.
  if (engine::SequenceTween* seq = Building(*this))
    if (TweenCore* core = Placeable(seq, tween)) seq->Place(core, seq->duration);
  return *this;
}

TweenSequence& TweenSequence::Join(const TweenRef& tween) {
  // Starts at the time recorded as the last insert, so it runs alongside that tween.
  if (engine::SequenceTween* seq = Building(*this))
    if (TweenCore* core = Placeable(seq, tween)) seq->Place(core, seq->lastInsert);
  return *this;
}

TweenSequence& TweenSequence::Insert(float seconds, const TweenRef& tween) {
  if (engine::SequenceTween* seq = Building(*this))
    if (TweenCore* core = Placeable(seq, tween)) seq->Place(core, SafeDuration(seconds));
  return *this;
}

TweenSequence& TweenSequence::AppendInterval(float seconds) {
  // Only moves the end: after 2 seconds of content, an interval of 0.5 makes the next Append start
  // at 2.5.
  if (engine::SequenceTween* seq = Building(*this)) seq->duration += SafeDuration(seconds);
  return *this;
}

TweenSequence& TweenSequence::AppendCallback(std::function<void()> fn) {
  if (engine::SequenceTween* seq = Building(*this)) seq->PlaceCallback(std::move(fn), seq->duration);
  return *this;
}

TweenSequence& TweenSequence::InsertCallback(float seconds, std::function<void()> fn) {
  if (engine::SequenceTween* seq = Building(*this)) seq->PlaceCallback(std::move(fn), SafeDuration(seconds));
  return *this;
}

// ---- manager --------------------------------------------------------------------------------

Tween Tweens::To(std::function<float()> g, std::function<void(float)> s, float end, float duration) {
  return MakeValue<float>(std::move(g), std::move(s), end, duration);
}
Tween Tweens::To(std::function<Vector2()> g, std::function<void(Vector2)> s, Vector2 end, float duration) {
  return MakeValue<Vector2>(std::move(g), std::move(s), end, duration);
}
Tween Tweens::To(std::function<Vector3()> g, std::function<void(Vector3)> s, Vector3 end, float duration) {
  return MakeValue<Vector3>(std::move(g), std::move(s), end, duration);
}
Tween Tweens::To(std::function<Color()> g, std::function<void(Color)> s, Color end, float duration) {
  return MakeValue<Color>(std::move(g), std::move(s), end, duration);
}
Tween Tweens::To(std::function<Quaternion()> g, std::function<void(Quaternion)> s, Quaternion end, float duration) {
  return MakeValue<Quaternion>(std::move(g), std::move(s), end, duration);
}

Tween Tweens::Virtual(float from, float to, float duration, std::function<void(float)> onUpdate) {
  Tween t = MakeValue<float>(nullptr, std::move(onUpdate), to, duration);
  // The cast is valid because MakeValue<float> has just created exactly this type. With the start
  // value set here, the missing getter is not needed for it.
  if (auto* core = static_cast<engine::ValueTween<float>*>(M().Find(t))) {
    core->fromValue = from;
    core->hasFrom = true;
  }
  return t;
}

Tween Tweens::DelayedCall(float seconds, std::function<void()> callback) {
  auto core = std::make_unique<engine::DelayTween>();
  // The wait is the tween's duration, not its delay, and the callback is its completion callback.
  core->duration = SafeDuration(seconds);
  core->ease = Ease::Linear;
  core->onComplete = std::move(callback);
  Tween t;
  static_cast<TweenRef&>(t) = M().Add(std::move(core));
  return t;
}

Tween Tweens::Path(std::function<Vector3()> getter, std::function<void(Vector3)> setter, std::vector<Vector3> waypoints,
                   float duration, PathType type, int resolution) {
  auto core = std::make_unique<engine::PathTween>();
  core->getter = std::move(getter);
  core->setter = std::move(setter);
  core->waypoints = std::move(waypoints);
  core->type = type;
  core->resolution = std::max(resolution, 1);
  core->duration = SafeDuration(duration);
  core->ease = M().defaultEase;
  Tween t;
  static_cast<TweenRef&>(t) = M().Add(std::move(core));
  return t;
}

TweenSequence Tweens::Sequence() {
  auto core = std::make_unique<engine::SequenceTween>();
  core->ease = Ease::Linear;
  TweenSequence s;
  static_cast<TweenRef&>(s) = M().Add(std::move(core));
  return s;
}

void Tweens::Update(float scaledDelta, float unscaledDelta) { M().Update(scaledDelta, unscaledDelta); }

int Tweens::Kill(int id, bool complete) {
  return M().KillWhere([id](const TweenCore& c) { return c.idKind == TweenCore::IdKind::Int && c.intId == id; }, complete);
}

int Tweens::Kill(std::string_view id, bool complete) {
  return M().KillWhere([id](const TweenCore& c) { return c.idKind == TweenCore::IdKind::String && c.stringId == id; },
                       complete);
}

int Tweens::Kill(const void* target, bool complete) {
  // A null target would otherwise match all top-level tweens whose target is null.
  if (!target) return 0;
  return M().KillWhere([target](const TweenCore& c) { return c.target == target; }, complete);
}

int Tweens::KillAll(bool complete) {
  return M().KillWhere([](const TweenCore&) { return true; }, complete);
}

int Tweens::ActiveCount() { return M().ActiveCount(); }

void Tweens::SetDefaultEase(Ease ease) { M().defaultEase = ease; }

void Tweens::SetErrorHandler(std::function<void(const std::string&)> handler) { M().SetErrorHandler(std::move(handler)); }
