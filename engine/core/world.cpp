/*
 * Owns the game objects and runs them frame by frame. Step starts newly enabled components, runs
 * the fixed steps and Update, then sequences, delayed calls and hooks, then LateUpdate, and
 * finally frees what was destroyed. Components enter the frame lists through Activate and Enable
 * and leave through Disable, which only blanks their places, so lists can change while being
 * walked. Destroying marks a tree at once, tears it down later and frees it last. GameObject and
 * Component calls forward to the current world, while the global hook lists live outside it and
 * outlast a reset.
 */
#include <cxxabi.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/loader.h"
#include "platform/component_registry.h"
#include "platform/frame_costs.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/time.h"

namespace engine {

// Held in a function static, so it exists by the first call even if that comes from another file's
// static initialisation.
std::vector<std::function<void(GameObject*)>>& DestroyedHooks() {
  static std::vector<std::function<void(GameObject*)>> hooks;
  return hooks;
}
std::array<std::vector<std::function<void()>>, 4>& GlobalHooks() {
  static std::array<std::vector<std::function<void()>>, 4> hooks;
  return hooks;
}
void RunResetHooks();

// The frame's cost by part while FrameCosts is on (see platform/frame_costs.h).
namespace costs {
bool on = false;
struct Entry {
  std::string name;
  int64_t ns = 0;
  long calls = 0;
};
// Keyed by the phase's name and a type (a component's, a hook's callable) or a fixed label.
std::unordered_map<const void*, Entry>& Table(int phase) {
  static std::unordered_map<const void*, Entry> tables[6];
  return tables[phase];
}
// Indexed like the tables: 0 to 2 are the component phases, 3 the hooks, 4 the world's own work
// and 5 Start.
const char* const PHASE_NAMES[6] = {"FixedUpdate", "Update", "LateUpdate", "hook", "world", "Start"};
int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}
std::string Demangle(const char* mangled) {
  int status = 0;
  // The demangler returns a malloc'd buffer, so it has to be released with std::free. On failure
  // the mangled name is used.
  std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  return status == 0 && out ? std::string(out.get()) : std::string(mangled);
}
Entry& At(int phase, const void* key, const char* label, bool mangled) {
  // The name is built only for a new entry; later calls find it by key. An unordered_map does not
  // move its elements when it grows, so callers may hold on to the reference.
  Entry& e = Table(phase)[key];
  if (e.name.empty()) {
    std::string name = mangled ? Demangle(label) : std::string(label);
    // A hook is a lambda: name it by where it was written.
    if (size_t cut = name.find("::{lambda"); cut != std::string::npos) name.resize(cut);
    e.name = std::string(PHASE_NAMES[phase]) + " " + name;
  }
  return e;
}
// Times `call` (one clock read before, one after) into the entry.
template <class Call> void Timed(Entry& e, Call&& call) {
  const int64_t t0 = NowNs();
  call();
  e.ns += NowNs() - t0;
  ++e.calls;
}
}  // namespace costs

// One running sequence with the chain of nested coroutines it is inside. It owns their frames,
// hence no copying, and is held by pointer so that it stays put when the list grows.
struct SequenceEntry {
  SequenceHandle id = 0;
  Component* owner = nullptr;
  std::vector<std::coroutine_handle<Sequence::promise_type>> stack;  // innermost last
  bool cancelled = false;
  SequenceEntry() = default;
  SequenceEntry(const SequenceEntry&) = delete;
  SequenceEntry& operator=(const SequenceEntry&) = delete;
  // A sequence still waiting when the world goes is destroyed with it, innermost frame first.
  ~SequenceEntry() {
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) it->destroy();
  }
};

struct DelayedCall {
  Component* owner = nullptr;
  std::function<void()> action;
  // Measured on the unscaled clock when realTime is set, otherwise on game time.
  double due = 0;
  bool realTime = false;
  bool cancelled = false;
};

class WorldImpl final : public World {
 public:
  // Clearing here lets the teardown callbacks run while the world's members still exist.
  ~WorldImpl() override { Clear(); }

  GameObject* CreateObject(std::string name) override {
    auto* go = new GameObject(this, std::move(name));
    go->sceneIndex = activeScene;
    objects.emplace_back(go);
    return go;
  }

  GameObject* Instantiate(const Prefab& prefab, Transform* parent) override;

  void Destroy(GameObject* object) override {
    // Marking covers the whole subtree, so destroying a child of an already destroyed parent does
    // nothing. The object drops out of Find and RootObjects at once; its callbacks wait for
    // ProcessDestroy.
    if (!object || object->destroyed) return;
    MarkDestroyed(object);
    pendingDestroy.push_back(object);
  }

  void DontDestroyOnLoad(GameObject* object) override {
    if (!object) return;
    // Scene -1 keeps the tree out of DestroyScene for a scene's own index. Asking for a child
    // takes its whole tree along.
    Transform* root = object->transform->Root();
    SetScene(root->gameObject, -1);
  }

  std::vector<GameObject*> RootObjects(int sceneIndex) const override {
    std::vector<GameObject*> out;
    for (auto& o : objects)
      if (!o->destroyed && !o->transform->Parent() && o->sceneIndex == sceneIndex) out.push_back(o.get());
    return out;
  }

  GameObject* Find(std::string_view name) const override {
    // Searches in order of creation, so the oldest active object of that name wins.
    for (auto& o : objects)
      if (!o->destroyed && o->name == name && o->ActiveInHierarchy()) return o.get();
    return nullptr;
  }

  void Step(float deltaSeconds) override;

  void SetApplicationPaused(bool paused) override {
    // A copy, because a callback may enable components and grow `live` during the walk. Those
    // added meanwhile are not called.
    auto snapshot = live;
    for (Component* c : snapshot)
      if (c && c->liveEnabled) c->OnApplicationPause(paused);
  }

  void AddFrameHook(Phase phase, std::function<void()> hook) override {
    hooks[static_cast<int>(phase)].push_back(std::move(hook));
  }

  int ActiveSceneIndex() const override { return activeScene; }
  void SetActiveSceneIndex(int index) override { activeScene = index; }

  void DestroyScene(int sceneIndex) override {
    // Unlike Destroy, this tears the roots down before it returns instead of at the end of the
    // frame.
    for (GameObject* root : RootObjects(sceneIndex)) {
      MarkDestroyed(root);
      TearDown(root);
    }
    // Objects destroyed earlier in this frame are torn down too before anything is freed: freed
    // untorn, their components would stay in the frame loops.
    ProcessDestroy();
  }

  void Clear() override {
    for (auto& o : objects)
      if (!o->transform->Parent() && !o->destroyed) {
        MarkDestroyed(o.get());
        TearDown(o.get());
      }
    // Reaches the roots the first loop skipped because Destroy had already marked them. Components
    // torn down above do not get OnDestroy again.
    for (auto& o : objects)
      if (!o->transform->Parent()) TearDown(o.get());
    Collect();
    objects.clear();
    live.clear();
    holes = 0;
    for (int p = 0; p < PHASES; ++p) {
      phaseLive[p].clear();
      phaseHoles[p] = 0;
    }
    startQueue.clear();
    sequences.clear();  // frames of sequences still waiting are destroyed here
    waitFrames.clear();
    delayed.clear();
    RunResetHooks();
  }

  size_t ObjectCount() const override { return objects.size(); }
  size_t EnabledComponentCount() const override {
    return static_cast<size_t>(std::count_if(live.begin(), live.end(), [](Component* c) { return c; }));
  }

  // --- lifecycle ---
  void OnAttached(GameObject* go, Component* c) {
    if (go->ActiveInHierarchy()) Activate(c);
  }

  void Activate(Component* c) {
    if (c->destroyed) return;
    // Awake runs once, when the object is first active, even if the component itself is disabled.
    if (!c->awoken) {
      c->awoken = true;
      c->Awake();
      // Awake may have destroyed the component or deactivated its object, so both are checked
      // again before enabling.
      if (c->destroyed || !c->gameObject->ActiveInHierarchy()) return;
    }
    // liveEnabled is tested because Awake can switch the component off and on, which already
    // enables it.
    if (c->enabled && !c->liveEnabled) Enable(c);
  }

  void Enable(Component* c) {
    c->liveEnabled = true;
    // Each component remembers its index in every list it joins, so Disable can blank the place
    // without searching.
    c->liveSlot = live.size();
    live.push_back(c);
    for (int p = 0; p < PHASES; ++p)
      if (c->framePhases & (1 << p)) {
        c->phaseSlots[p] = phaseLive[p].size();
        phaseLive[p].push_back(c);
      }
    // A component switched off and on before its Start is queued twice; the `started` test in Step
    // keeps Start to one call.
    if (!c->started) startQueue.push_back(c);
    // Called last, with the lists already filled, so an OnEnable that disables its own component
    // finds places to clear.
    c->OnEnable();
  }

  void Disable(Component* c) {
    if (!c->liveEnabled) return;
    c->liveEnabled = false;
    if (c->liveSlot < live.size() && live[c->liveSlot] == c) {
      // Blanked, not erased: erasing would shift later components under a running frame loop and
      // make their stored slots wrong. Compact closes the gaps later.
      live[c->liveSlot] = nullptr;
      ++holes;
    }
    for (int p = 0; p < PHASES; ++p) {
      std::vector<Component*>& list = phaseLive[p];
      // The index means something only for phases the component joined, so comparing the entry
      // with `c` decides whether it is on this list.
      if (c->phaseSlots[p] < list.size() && list[c->phaseSlots[p]] == c) {
        list[c->phaseSlots[p]] = nullptr;
        ++phaseHoles[p];
      }
    }
    c->OnDisable();
  }

  void ObjectActivationChanged(GameObject* go, bool nowActive) {
    // Components of this object, then the children that are themselves active.
    auto& comps = go->components;
    // Walked by index with the size read again each time, because a callback may add components to
    // this object.
    for (size_t i = 0; i < comps.size(); ++i) {
      Component* c = comps[i].get();
      if (nowActive) {
        Activate(c);
      } else {
        Disable(c);
        // Deactivating an object stops its sequences, whereas SetEnabled(false) on a component
        // leaves them running. Delayed calls are cancelled in neither case.
        StopSequencesOf(c);
      }
    }
    auto kids = go->transform->Children();
    // A child that is itself inactive is skipped: its subtree stays inactive whatever the parent
    // does.
    for (Transform* t : kids)
      if (t->gameObject->activeSelf) ObjectActivationChanged(t->gameObject, nowActive);
  }

  // --- sequences ---
  SequenceHandle Start(Component* owner, Sequence s) {
    // Returns 0 when nothing was started; real ids begin at 1.
    if (!s.Valid()) return 0;
    if (!owner->gameObject || !owner->gameObject->ActiveInHierarchy()) {
      Log::Warning("[Sequence] cannot start a sequence on inactive object " +
                   (owner->gameObject ? owner->gameObject->name : std::string("?")));
      return 0;
    }
    auto entry = std::make_unique<SequenceEntry>();
    entry->id = ++nextSequenceId;
    entry->owner = owner;
    entry->stack.push_back(s.Release());
    SequenceHandle id = entry->id;
    SequenceEntry* raw = entry.get();
    sequences.push_back(std::move(entry));
    // The first part may start further sequences and grow the list, so the id and the pointer were
    // taken beforehand. If the sequence ends right here, its emptied entry stays until
    // RunSequences drops it.
    Advance(*raw);  // runs to its first wait, like a plain call
    return id;
  }

  void StopSequence(Component* owner, SequenceHandle id) {
    // Only marked: the sequence may be stopping itself, and its frame cannot be destroyed while it
    // runs.
    for (auto& e : sequences)
      if (e->id == id && e->owner == owner) e->cancelled = true;
  }
  void StopSequencesOf(Component* owner) {
    for (auto& e : sequences)
      if (e->owner == owner) e->cancelled = true;
  }

  void AddDelayedCall(Component* owner, std::function<void()> action, float seconds, bool realTime) {
    DelayedCall d;
    d.owner = owner;
    d.action = std::move(action);
    d.realTime = realTime;
    d.due = (realTime ? Time::UnscaledTime() : Time::GameTime()) + seconds;
    delayed.push_back(std::move(d));
  }
  void CancelDelayedCalls(Component* owner) {
    for (auto& d : delayed)
      if (d.owner == owner) d.cancelled = true;
  }

  void ForgetComponent(Component* c) {
    StopSequencesOf(c);
    CancelDelayedCalls(c);
    // The component is about to be freed, so no entry may keep pointing to it. Entries without an
    // owner are skipped and later dropped.
    for (auto& e : sequences)
      if (e->owner == c) e->owner = nullptr;
    for (auto& d : delayed)
      if (d.owner == c) d.owner = nullptr;
    std::erase(startQueue, c);
  }

  static bool Ready(const SequenceWait& w, long frame, long waitFrame) {
    using K = SequenceWait::Kind;
    // All waits but None and Child need a later frame than the one they began in, so waiting zero
    // seconds still takes a frame. The 1e-6 absorbs rounding: 0.9999995 seconds elapsed satisfies
    // a wait of one second.
    switch (w.kind) {
      case K::None: return true;
      case K::NextFrame: return frame > waitFrame;
      case K::GameSeconds: return frame > waitFrame && Time::GameTime() - w.startTime >= w.seconds - 1e-6;
      case K::RealSeconds: return frame > waitFrame && Time::UnscaledTime() - w.startTime >= w.seconds - 1e-6;
      case K::Until: return frame > waitFrame && w.condition && w.condition();
      case K::Child: return w.child == nullptr;
    }
    return true;
  }

  // Resumes the entry as far as it can go this frame. Returns false when it has ended.
  bool Advance(SequenceEntry& e) {
    long frame = Time::FrameCount();
    // Only the innermost coroutine runs. If A awaits B, B is pushed and resumed in this same call;
    // when B ends it is popped, A's child marker is cleared and A goes on at once. The loop stops
    // at the first wait that is not ready.
    while (!e.stack.empty()) {
      // Tested on every round, so a sequence that stops itself ends at its next suspension.
      if (e.cancelled) return false;
      auto top = e.stack.back();
      auto& w = top.promise().wait;
      if (w.kind == SequenceWait::Kind::Child && w.child) {
        // The top is the parent, so its child has not started yet: it starts now. `w.child`
        // stays set as the marker until the child ends.
        auto child = std::coroutine_handle<Sequence::promise_type>::from_address(w.child);
        e.stack.push_back(child);
        waitFrames[child.address()] = -1;
        continue;
      }
      long wf = waitFrames.count(top.address()) ? waitFrames[top.address()] : -1;
      if (!Ready(w, frame, wf)) return true;
      // Cleared before resuming, because the coroutine writes its next wait while it runs.
      w.kind = SequenceWait::Kind::None;
      top.resume();
      if (top.promise().done) {
        // The map is keyed by frame address, and the allocator may give that address to a later
        // coroutine, which must not inherit this frame number.
        waitFrames.erase(top.address());
        top.destroy();
        e.stack.pop_back();
        if (!e.stack.empty()) e.stack.back().promise().wait.child = nullptr;
        continue;
      }
      // Remembers when this wait began; the next round then usually finds it not ready and
      // returns.
      waitFrames[top.address()] = frame;
    }
    return false;
  }

  void RunSequences() {
    // Sequences started during the loop have already run to their first wait inside Start, so they
    // are left for the next frame.
    size_t count = sequences.size();
    for (size_t i = 0; i < count && i < sequences.size(); ++i) {
      SequenceEntry& e = *sequences[i];
      if (e.cancelled || !e.owner) continue;
      if (!Advance(e)) e.cancelled = true;
    }
    // Drop the ended and the stopped ones; their frames are destroyed here.
    auto it = std::remove_if(sequences.begin(), sequences.end(), [this](auto& e) {
      if (!e->cancelled && e->owner) return false;
      // A stopped sequence can still hold suspended frames. Emptying the stack afterwards keeps
      // the entry's destructor from destroying them twice.
      for (auto h : e->stack) {
        waitFrames.erase(h.address());
        h.destroy();
      }
      e->stack.clear();
      return true;
    });
    sequences.erase(it, sequences.end());
  }

  void RunDelayedCalls() {
    // Calls added by an action lie past this count and wait for the next frame, even with no
    // delay.
    size_t count = delayed.size();
    for (size_t i = 0; i < count && i < delayed.size(); ++i) {
      if (delayed[i].cancelled || !delayed[i].owner) continue;
      double now = delayed[i].realTime ? Time::UnscaledTime() : Time::GameTime();
      if (now + 1e-9 < delayed[i].due) continue;
      // Moved out before the call, because the action may add delayed calls and reallocate the
      // list. Marking the entry first also means it cannot fire again.
      auto action = std::move(delayed[i].action);
      delayed[i].cancelled = true;
      if (action) action();
    }
    std::erase_if(delayed, [](const DelayedCall& d) { return d.cancelled || !d.owner; });
  }

  // --- destruction ---
  void MarkDestroyed(GameObject* go) {
    // Sets flags only; no callback runs here.
    go->destroyed = true;
    collectPending = true;
    for (Transform* t : go->transform->Children()) MarkDestroyed(t->gameObject);
  }

  void TearDown(GameObject* go) {
    // Children are torn down before their parent. Within an object the destroyed hooks come first,
    // while its components still exist, and each component gets OnDisable before OnDestroy.
    auto kids = go->transform->Children();
    for (Transform* t : kids) TearDown(t->gameObject);
    for (auto& hook : DestroyedHooks()) hook(go);
    go->transform->TouchHierarchy();
    for (auto& c : go->components) {
      Disable(c.get());
      if (!c->destroyed) {
        // Set before the callback so that a second pass skips it. OnDestroy is paired with Awake:
        // a component that was never active gets neither.
        c->destroyed = true;
        if (c->awoken) c->OnDestroy();
      }
      ForgetComponent(c.get());
    }
  }

  void Collect() {
    if (!collectPending) return;  // nothing was destroyed since the last collection
    collectPending = false;
    // A destroyed object under a surviving parent is unlinked properly, so the parent's child list
    // keeps no pointer to freed memory.
    for (auto& o : objects)
      if (o->destroyed && o->transform->Parent() && !o->transform->Parent()->gameObject->destroyed)
        o->transform->SetParent(nullptr, false);
    for (auto& o : objects)
      if (o->destroyed) {
        // Links among the destroyed are simply cut, since both ends are about to be freed.
        o->transform->parent = nullptr;
        o->transform->children.clear();
      }
    std::erase_if(objects, [](auto& o) { return o->destroyed; });
  }

  void ProcessDestroy() {
    // OnDestroy may destroy more objects. They land in the emptied list and are handled by another
    // round, before anything is freed.
    while (!pendingDestroy.empty()) {
      auto batch = std::move(pendingDestroy);
      pendingDestroy.clear();
      for (GameObject* go : batch) TearDown(go);
    }
    Collect();
  }

  // Closes the holes left by disabled components once they are a fair share of the list (the
  // frame loops skip holes, so waiting changes nothing but the cost); order is kept.
  void Compact() {
    CloseHoles(live, holes, [](Component* c) -> size_t& { return c->liveSlot; });
    for (int p = 0; p < PHASES; ++p)
      CloseHoles(phaseLive[p], phaseHoles[p], [p](Component* c) -> size_t& { return c->phaseSlots[p]; });
  }
  // One list of Compact; `slotOf` names the index each component keeps of its place in it.
  template <class SlotOf> static void CloseHoles(std::vector<Component*>& list, size_t& holeCount, SlotOf slotOf) {
    // Closes the gaps once they make up an eighth of the list: of 100 entries, 12 holes stay (96 <
    // 100) and 13 are closed (104).
    if (holeCount == 0 || holeCount * 8 < list.size()) return;
    size_t kept = 0;
    for (Component* c : list)
      if (c) {
        slotOf(c) = kept;
        // The write index never passes the read position, so the list can be packed in place, with
        // each moved component told its new slot.
        list[kept++] = c;
      }
    list.resize(kept);
    holeCount = 0;
  }

  void SetScene(GameObject* go, int scene) {
    go->sceneIndex = scene;
    for (Transform* t : go->transform->Children()) SetScene(t->gameObject, scene);
  }

  void RunHooks(Phase p) {
    if (costs::on) {
      // The world's own hooks run before the global ones, each list in the order of adding, the
      // same as in the untimed path below.
      for (auto* list : {&hooks[static_cast<int>(p)], &GlobalHooks()[static_cast<int>(p)]})
        for (size_t i = 0; i < list->size(); ++i) {
          // Keyed by the callable's type, so hooks made from the same lambda expression share an
          // entry.
          const std::type_info& type = (*list)[i].target_type();
          costs::Timed(costs::At(3, &type, type.name(), true), [&] { (*list)[i](); });
        }
      return;
    }
    for (auto& h : hooks[static_cast<int>(p)]) h();
    for (auto& h : GlobalHooks()[static_cast<int>(p)]) h();
  }

  // One frame call of every started component on phase P's list; the list may grow meanwhile
  // (components enabled during the calls wait for the next frame).
  template <int P> static void Call(Component* c) {
    if constexpr (P == 0)
      c->FixedUpdate();
    else if constexpr (P == 1)
      c->Update();
    else
      c->LateUpdate();
  }
  template <int P> void RunPhase() {
    const std::vector<Component*>& list = phaseLive[P];
    // The count is fixed, but elements are fetched by index each time, since enabling a component
    // during a call may reallocate the list. Null places belong to components disabled since.
    const size_t n = list.size();
    if (!costs::on) {
      for (size_t i = 0; i < n; ++i)
        if (Component* c = list[i]; c && c->started) Call<P>(c);
      return;
    }
    const std::type_info* lastType = nullptr;
    costs::Entry* entry = nullptr;
    for (size_t i = 0; i < n; ++i)
      if (Component* c = list[i]; c && c->started) {
        const std::type_info& type = typeid(*c);
        // Neighbours of the same type reuse the entry, saving a lookup for each component.
        if (&type != lastType) entry = &costs::At(P, &type, type.name(), true), lastType = &type;
        costs::Timed(*entry, [c] { Call<P>(c); });
      }
  }
  // The world's own work in a frame, timed under `label` while costs are on.
  template <class Work> static void Own(const char* label, Work&& work) {
    if (costs::on)
      costs::Timed(costs::At(4, label, label, false), work);
    else
      work();
  }

  std::vector<std::unique_ptr<GameObject>> objects;
  std::vector<GameObject*> pendingDestroy;
  std::vector<Component*> live;
  size_t holes = 0;  // null entries of `live`
  // The enabled components whose type has code for each frame call (FixedUpdate, Update,
  // LateUpdate), in the order of `live`; null entries counted as for `live`.
  static constexpr int PHASES = 3;
  std::vector<Component*> phaseLive[PHASES];
  size_t phaseHoles[PHASES] = {0, 0, 0};
  bool collectPending = false;
  // Enabled components whose Start has not run yet.
  std::vector<Component*> startQueue;
  std::vector<std::unique_ptr<SequenceEntry>> sequences;
  // Maps a coroutine frame's address to the frame number in which it last suspended.
  std::unordered_map<void*, long> waitFrames;
  std::vector<DelayedCall> delayed;
  SequenceHandle nextSequenceId = 0;
  std::vector<std::function<void()>> hooks[4];
  int activeScene = 0;
  // Game time not yet used up by fixed steps, carried into the next frame.
  double fixedAccumulator = 0;
};

GameObject* WorldImpl::Instantiate(const Prefab& prefab, Transform* parent) {
  return InstantiatePrefab(prefab, parent);
}

void WorldImpl::Step(float deltaSeconds) {
  Time::BeginFrame(deltaSeconds);

  // Taken out first, so components enabled by a Start call queue up for the next frame instead of
  // changing the list being walked.
  auto starting = std::move(startQueue);
  startQueue.clear();
  for (Component* c : starting)
    if (c->liveEnabled && !c->started && !c->destroyed) {
      c->started = true;
      if (costs::on) {
        const std::type_info& type = typeid(*c);
        costs::Timed(costs::At(5, &type, type.name(), true), [c] { c->Start(); });
      } else {
        c->Start();
      }
    }

  fixedAccumulator += static_cast<double>(Time::DeltaTime());
  int steps = 0;
  const double fixed = Time::FixedDeltaTime();
  // With a fixed step of 0.02 and frames of 0.05, the first frame runs two steps and carries 0.01;
  // the second has 0.06 and runs three. The 1e-6 keeps rounding from delaying a step that is due.
  while (fixedAccumulator >= fixed - 1e-6 && steps < 8) {
    fixedAccumulator -= fixed;
    ++steps;
    Time::BeginFixedStep();
    RunPhase<0>();
    RunHooks(Phase::FixedStep);
    Time::EndFixedStep();
  }
  if (steps == 8) fixedAccumulator = 0;  // too far behind: drop the rest rather than spiral

  RunPhase<1>();

  // Placed between Update and LateUpdate, so LateUpdate sees what sequences, delayed calls and
  // tween hooks moved in this frame.
  Own("sequences", [this] { RunSequences(); });
  Own("delayed calls", [this] { RunDelayedCalls(); });
  RunHooks(Phase::AfterUpdate);
  RunHooks(Phase::Tweens);

  RunPhase<2>();

  // Runs after the phase loops, because packing the lists would shift entries under them. Objects
  // destroyed by an end-of-frame hook wait for the next frame's pass.
  Own("destroy and compact", [this] {
    ProcessDestroy();
    Compact();
  });
  RunHooks(Phase::EndOfFrame);
}

WorldImpl* g_world = nullptr;

std::vector<std::function<void()>>& ResetHooks() {
  static std::vector<std::function<void()>> hooks;
  return hooks;
}
void RunResetHooks() {
  for (auto& h : ResetHooks()) h();
}
WorldImpl& Impl() {
  if (!g_world) g_world = new WorldImpl();
  return *g_world;
}

// Used by the loader: activates a built tree once its fields are set.
void ActivateBuilt(GameObject* go, bool active) { go->SetActive(active); }

}  // namespace engine

World& GetWorld() { return engine::Impl(); }

namespace FrameCosts {
void SetEnabled(bool on) { engine::costs::on = on; }
bool Enabled() { return engine::costs::on; }
std::vector<Part> Take() {
  std::vector<Part> parts;
  for (int phase = 0; phase < 6; ++phase)
    for (auto& [key, e] : engine::costs::Table(phase)) {
      // Reading resets the counters but keeps the entries, so names are not built again.
      // Nanoseconds become milliseconds: 2500000 is reported as 2.5.
      if (e.calls) parts.push_back({e.name, static_cast<double>(e.ns) * 1e-6, e.calls});
      e.ns = 0;
      e.calls = 0;
    }
  std::sort(parts.begin(), parts.end(), [](const Part& a, const Part& b) { return a.ms > b.ms; });
  return parts;
}
}  // namespace FrameCosts

void ResetWorld() {
  // g_world still points to the old world during the delete, so teardown callbacks that go through
  // Impl reach it and do not create another.
  delete engine::g_world;
  engine::g_world = nullptr;
  // Needed when there was no world to delete. After a deletion Clear has already run these hooks,
  // so they must tolerate running twice in a row.
  engine::RunResetHooks();
  engine::g_world = new engine::WorldImpl();
  Time::Reset();
}

void AddGlobalFrameHook(World::Phase phase, std::function<void()> hook) {
  engine::GlobalHooks()[static_cast<int>(phase)].push_back(std::move(hook));
}
void AddWorldResetHook(std::function<void()> hook) { engine::ResetHooks().push_back(std::move(hook)); }
void AddObjectDestroyedHook(std::function<void(GameObject*)> hook) {
  engine::DestroyedHooks().push_back(std::move(hook));
}

// --- GameObject ---
GameObject::GameObject(World* w, std::string n) : name(std::move(n)), transform(&transformStorage), world(w) {}
GameObject::~GameObject() = default;

bool GameObject::ActiveInHierarchy() const {
  for (const Transform* t = transform; t; t = t->Parent())
    if (!t->gameObject->activeSelf) return false;
  return true;
}

void GameObject::SetActive(bool value) {
  // A destroyed object only records the flag, with no callbacks.
  if (activeSelf == value || destroyed) {
    activeSelf = value;
    return;
  }
  bool parentActive = !transform->Parent() || transform->Parent()->gameObject->ActiveInHierarchy();
  // Written before the notification, because Activate asks ActiveInHierarchy, which reads it.
  // Under an inactive parent the flag alone changes, and the components follow once the parent
  // becomes active.
  activeSelf = value;
  if (parentActive) static_cast<engine::WorldImpl*>(world)->ObjectActivationChanged(this, value);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  Component* c = component.get();
  // The back pointers must be set before OnAttached, which on an active object runs Awake, and
  // OnEnable if enabled, before this method returns.
  c->gameObject = this;
  c->transform = transform;
  components.push_back(std::move(component));
  transform->TouchHierarchy();
  static_cast<engine::WorldImpl*>(world)->OnAttached(this, c);
}

Component* GameObject::AddComponentByName(std::string_view typeName) {
  const ComponentType* type = ComponentRegistry::Get().Find(typeName);
  if (!type) return nullptr;
  auto c = type->create();
  Component* raw = c.get();
  Attach(std::move(c));
  return raw;
}

// --- Component ---
Component::~Component() = default;

void Component::SetEnabled(bool value) {
  if (enabled == value) return;
  enabled = value;
  // Off an active object only the flag is kept; Activate reads it when the object becomes active.
  if (!gameObject || destroyed || !gameObject->ActiveInHierarchy()) return;
  auto& w = engine::Impl();
  if (value)
    w.Activate(this);
  else
    w.Disable(this);
}

bool Component::IsActiveAndEnabled() const { return liveEnabled; }

std::string Component::TypeName() const {
  std::string n = ComponentRegistry::Get().NameOf(*this);
  // An unregistered type falls back to the compiler's own type name.
  return n.empty() ? typeid(*this).name() : n;
}

SequenceHandle Component::StartSequence(Sequence sequence) { return engine::Impl().Start(this, std::move(sequence)); }
void Component::StopSequence(SequenceHandle handle) { engine::Impl().StopSequence(this, handle); }
void Component::StopAllSequences() { engine::Impl().StopSequencesOf(this); }
void Component::Invoke(std::function<void()> action, float seconds, bool realTime) {
  engine::Impl().AddDelayedCall(this, std::move(action), seconds, realTime);
}
void Component::CancelInvoke() { engine::Impl().CancelDelayedCalls(this); }

void Sequence::promise_type::unhandled_exception() noexcept {
  Log::Error("[Sequence] a sequence ended with an exception");
  // Marks the coroutine as finished, so Advance destroys its frame and a parent waiting on it
  // carries on as after a normal end.
  done = true;
}

double engine::SequenceClock(bool realTime) { return realTime ? Time::UnscaledTime() : Time::GameTime(); }
