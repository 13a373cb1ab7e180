#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>

#include "engine/animation/animation_set.h"
#include "platform/animation.h"
#include "platform/component_registry.h"
#include "platform/time.h"

namespace engine {

namespace {
// More cycles than this in one step are skipped rather than replayed event by event.
constexpr long MAX_CYCLES_PER_STEP = 64;
}  // namespace

struct PartBinding {
  Transform* transform = nullptr;
  Vector3 restPosition{0};
  Quaternion restRotation{1, 0, 0, 0};
  Vector3 restScale{1};
  PartPose applied;  // the offset last written
};

struct AnimatorRuntime {
  std::shared_ptr<const AnimationSet> set;
  std::string requestedPath;  // the last path asked for, loaded or not

  std::unordered_map<int, int> integers;
  std::unordered_map<int, float> floats;
  std::unordered_set<int> triggers;

  int state = -1;
  int variant = 0;
  double elapsed = 0;  // clip seconds since the state was entered (not wrapped)
  bool fresh = true;   // not advanced since entry: events at time 0 are still due
  bool exited = false;
  uint64_t entry = 0;  // counts entries, so event delivery notices a state change

  std::vector<PartPose> blendFrom;  // by set part index
  float blendElapsed = 0;
  float blendDuration = 0;

  // Rest poses by set part index, side by side in memory (each is read every frame).
  std::vector<PartBinding> parts;
  std::vector<PartPose> pose;  // scratch
  // Whether the part transforms were looked up for this set, and at which tree version.
  bool bound = false;
  uint64_t boundVersion = 0;

  const Clip& CurrentClip() const { return set->states[state].variants[variant]; }
};

namespace {

// Descendants of `root` (not root itself) with the given names: the first in depth-first order.
void FindParts(Transform* root, std::unordered_map<std::string, Transform*>& wanted) {
  size_t left = wanted.size();
  std::vector<Transform*> stack(root->Children().rbegin(), root->Children().rend());
  while (!stack.empty() && left > 0) {
    Transform* t = stack.back();
    stack.pop_back();
    auto it = wanted.find(t->gameObject->name);
    if (it != wanted.end() && !it->second) {
      it->second = t;
      --left;
    }
    const auto& kids = t->Children();
    for (auto k = kids.rbegin(); k != kids.rend(); ++k) stack.push_back(*k);
  }
}

void Capture(PartBinding& b, Transform* t) {
  b.transform = t;
  b.restPosition = t->LocalPosition();
  b.restRotation = t->LocalRotation();
  b.restScale = t->LocalScale();
  b.applied = PartPose{};
}

void Restore(PartBinding& b) {
  b.transform->SetLocalPosition(b.restPosition);
  b.transform->SetLocalRotation(b.restRotation);
  b.transform->SetLocalScale(b.restScale);
  b.applied = PartPose{};
}

float Smooth(float u) {
  u = std::clamp(u, 0.0f, 1.0f);
  return u * u * (3 - 2 * u);
}

}  // namespace
}  // namespace engine

using engine::AnimatorRuntime;

Animator::Animator() : runtime(std::make_unique<AnimatorRuntime>()) {}
Animator::~Animator() = default;

int Animator::StringToHash(std::string_view name) {
  // 32-bit FNV-1a.
  uint32_t h = 2166136261u;
  for (unsigned char c : name) {
    h ^= c;
    h *= 16777619u;
  }
  return static_cast<int>(h);
}

void Animator::SetInteger(int hash, int value) { runtime->integers[hash] = value; }
int Animator::GetInteger(int hash) const {
  if (auto it = runtime->integers.find(hash); it != runtime->integers.end()) return it->second;
  if (runtime->set)
    if (auto it = runtime->set->integers.find(hash); it != runtime->set->integers.end()) return it->second;
  return 0;
}
void Animator::SetFloat(int hash, float value) { runtime->floats[hash] = value; }
float Animator::GetFloat(int hash) const {
  if (auto it = runtime->floats.find(hash); it != runtime->floats.end()) return it->second;
  if (runtime->set)
    if (auto it = runtime->set->floats.find(hash); it != runtime->set->floats.end()) return it->second;
  return 0;
}
void Animator::SetTrigger(int hash) { runtime->triggers.insert(hash); }
void Animator::ResetTrigger(int hash) { runtime->triggers.erase(hash); }
bool Animator::IsTriggerSet(int hash) const { return runtime->triggers.count(hash) > 0; }

bool Animator::HasAnimationSet() const { return runtime->set != nullptr; }

const std::string& Animator::CurrentState() const {
  static const std::string none;
  return runtime->set ? runtime->set->states[runtime->state].name : none;
}
int Animator::CurrentStateValue() const {
  if (!runtime->set) return -1;
  const auto& s = runtime->set->states[runtime->state];
  return s.hasValue ? s.value : -1;
}
int Animator::CurrentVariant() const { return runtime->set ? runtime->variant : 0; }
float Animator::CurrentClipLength() const { return runtime->set ? runtime->CurrentClip().length : 0; }
float Animator::NormalizedTime() const {
  if (!runtime->set) return 0;
  const auto& clip = runtime->CurrentClip();
  return static_cast<float>(runtime->elapsed / clip.length);
}
bool Animator::IsBlending() const {
  return runtime->set && runtime->blendDuration > 0 && runtime->blendElapsed < runtime->blendDuration;
}

namespace {

// Enters a state of the current set; `restart` also restarts it when it is already playing.
// A looping clip that keeps its state and variant goes on playing unless `force`.
void Enter(AnimatorRuntime& rt, const Animator& animator, int index, bool force) {
  const auto& set = *rt.set;
  const engine::AnimState& s = set.states[index];
  int variant = 0;
  if (s.hasVariantBy)
    variant = std::clamp(animator.GetInteger(s.variantBy), 0, static_cast<int>(s.variants.size()) - 1);
  if (!force && index == rt.state && variant == rt.variant && s.variants[variant].loop) return;

  bool first = rt.state < 0;
  rt.blendFrom.assign(set.parts.size(), engine::PartPose{});
  for (size_t i = 0; i < set.parts.size() && i < rt.parts.size(); ++i) rt.blendFrom[i] = rt.parts[i].applied;
  rt.blendDuration = first ? 0 : (s.blendIn >= 0 ? s.blendIn : set.blendTime);
  rt.blendElapsed = 0;

  rt.state = index;
  rt.variant = variant;
  rt.elapsed = 0;
  rt.fresh = true;
  rt.exited = false;
  ++rt.entry;
}

// Takes the first transition that applies; consumes the triggers it uses.
void EvaluateTransitions(AnimatorRuntime& rt, Animator& animator) {
  const auto& set = *rt.set;
  for (const engine::Transition& t : set.transitions) {
    if (!t.from.empty() && std::find(t.from.begin(), t.from.end(), rt.state) == t.from.end()) continue;
    if (t.hasTrigger && !rt.triggers.count(t.trigger)) continue;
    bool ok = std::all_of(t.when.begin(), t.when.end(),
                          [&](const auto& cond) { return animator.GetInteger(cond.first) == cond.second; });
    if (!ok) continue;
    int target = t.hasSelect ? set.FindStateByValue(animator.GetInteger(t.select)) : t.to;
    if (t.hasTrigger) rt.triggers.erase(t.trigger);
    if (target < 0) continue;  // no state has that value: stay
    if (!t.hasTrigger && target == rt.state) continue;
    Enter(rt, animator, target, false);
    return;
  }
}

void Deliver(Transform* from, const std::string& name) {
  for (Transform* t = from; t; t = t->Parent()) {
    std::vector<std::pair<Component*, IAnimationEventReceiver*>> receivers;
    for (const auto& c : t->gameObject->Components())
      if (c->IsActiveAndEnabled())
        if (auto* r = dynamic_cast<IAnimationEventReceiver*>(c.get())) receivers.emplace_back(c.get(), r);
    if (receivers.empty()) continue;
    for (auto& [component, receiver] : receivers)
      if (component->IsActiveAndEnabled()) receiver->OnAnimationEvent(name);
    return;
  }
}

}  // namespace

bool Animator::SetAnimationSet(const std::string& path) {
  auto& rt = *runtime;
  rt.requestedPath = path;
  animationSet = path;
  auto next = engine::LoadAnimationSet(path);
  if (!next) return false;

  // Parts the new set does not move go back to their rest pose. Bindings are checked against
  // the hierarchy first, since a part may have been destroyed since the last frame.
  std::unordered_map<std::string, Transform*> present;
  const std::vector<std::string> none;
  const std::vector<std::string>& names = rt.set ? rt.set->parts : none;
  for (const std::string& name : names) present[name] = nullptr;
  engine::FindParts(transform, present);
  std::unordered_map<std::string, engine::PartBinding> kept;
  for (size_t k = 0; k < rt.parts.size(); ++k) {
    const std::string& name = names[k];
    engine::PartBinding& b = rt.parts[k];
    bool alive = b.transform && present[name] == b.transform;
    if (!alive) b.transform = nullptr;
    if (std::find(next->parts.begin(), next->parts.end(), name) != next->parts.end()) {
      kept.emplace(name, b);
      continue;
    }
    if (alive) engine::Restore(b);
  }

  int target = -1;
  if (rt.set) {
    const auto& old = rt.set->states[rt.state];
    target = next->FindState(old.name);
    if (target < 0 && old.hasValue) target = next->FindStateByValue(old.value);
  }
  if (target < 0) target = next->defaultState;
  rt.set = std::move(next);
  rt.parts.clear();
  for (const std::string& name : rt.set->parts) {
    const auto old = kept.find(name);
    rt.parts.push_back(old != kept.end() ? old->second : engine::PartBinding{});
  }
  rt.bound = false;
  Enter(rt, *this, target, true);
  return true;
}

bool Animator::Play(std::string_view stateName) {
  if (!runtime->set) return false;
  int index = runtime->set->FindState(stateName);
  if (index < 0) return false;
  Enter(*runtime, *this, index, true);
  return true;
}

void Animator::Awake() {
  if (!animationSet.empty()) SetAnimationSet(animationSet);
}

void Animator::Update() {
  auto& rt = *runtime;
  if (animationSet != rt.requestedPath) SetAnimationSet(animationSet);
  if (!rt.set) return;
  const auto hold = rt.set;  // an event receiver may replace the set while we read this one
  float dt = std::max(0.0f, Time::DeltaTime() * speed);

  EvaluateTransitions(rt, *this);

  // Advance the clip and collect the events it passes.
  const engine::AnimState& state = rt.set->states[rt.state];
  const engine::Clip& clip = rt.CurrentClip();
  double rate = clip.speed * (state.hasSpeedBy ? std::max(0.0f, GetFloat(state.speedBy)) : 1.0f);
  double prev = rt.elapsed;
  double next = prev + dt * rate;
  const double length = clip.length;
  if (!clip.loop) next = std::min(next, length);
  std::vector<const std::string*> due;
  auto collect = [&](double offset) {
    for (const engine::ClipEvent& e : clip.events) {
      double t = offset + e.time;
      if ((t > prev || (rt.fresh && t >= prev)) && t <= next) due.push_back(&e.name);
    }
  };
  if (clip.loop) {
    long first = static_cast<long>(std::floor(prev / length));
    long last = static_cast<long>(std::floor(next / length));
    first = std::max(first, last - engine::MAX_CYCLES_PER_STEP);
    for (long k = first; k <= last; ++k) collect(k * length);
  } else {
    collect(0);
  }
  rt.elapsed = next;
  rt.fresh = false;

  const uint64_t entry = rt.entry;
  for (const std::string* name : due) {
    if (!IsActiveAndEnabled() || rt.entry != entry) break;
    Deliver(transform, *name);
  }
  if (!IsActiveAndEnabled() || !rt.set) return;

  if (rt.entry == entry && !clip.loop && rt.elapsed >= length && !rt.exited) {
    rt.exited = true;
    int target = state.exitState;
    if (state.hasExitBy) {
      target = rt.set->FindStateByValue(GetInteger(state.exitBy));
      if (target == rt.state) target = -1;  // names this state: hold the last pose
    }
    if (target >= 0) Enter(rt, *this, target, true);
  }

  // Pose the parts; they are looked up again only when the tree below has changed.
  const auto& set = *rt.set;
  if (!rt.bound || rt.boundVersion != transform->HierarchyVersion()) {
    std::unordered_map<std::string, Transform*> found;
    for (const std::string& name : set.parts) found[name] = nullptr;
    engine::FindParts(transform, found);
    for (size_t i = 0; i < set.parts.size(); ++i) {
      engine::PartBinding& b = rt.parts[i];
      Transform* t = found[set.parts[i]];
      if (t != b.transform) {
        if (t)
          engine::Capture(b, t);
        else
          b.transform = nullptr;
      }
    }
    rt.bound = true;
    rt.boundVersion = transform->HierarchyVersion();
  }
  engine::EvaluateClip(set, rt.CurrentClip(), rt.elapsed, rt.pose);
  if (rt.blendElapsed < rt.blendDuration) {
    rt.blendElapsed += dt;
    float w = engine::Smooth(rt.blendElapsed / rt.blendDuration);
    for (size_t i = 0; i < rt.pose.size(); ++i) rt.pose[i] = engine::MixPose(rt.blendFrom[i], rt.pose[i], w);
  }
  for (size_t i = 0; i < set.parts.size(); ++i) {
    engine::PartBinding& b = rt.parts[i];
    if (!b.transform) continue;
    const engine::PartPose& p = rt.pose[i];
    // A part held still (most of them, most of the time) is not written, so nothing below it
    // is marked as moved.
    const Vector3 position = b.restPosition + p.move;
    const Quaternion rotation = b.restRotation * p.rotate;
    const Vector3 scale = b.restScale * p.scale;
    if (b.transform->LocalPosition() != position) b.transform->SetLocalPosition(position);
    if (b.transform->LocalRotation() != glm::normalize(rotation)) b.transform->SetLocalRotation(rotation);
    if (b.transform->LocalScale() != scale) b.transform->SetLocalScale(scale);
    b.applied = p;
  }
}

HIDEOUT_COMPONENT(Animator) {
  type.Field("animationSet", &Animator::animationSet).Field("speed", &Animator::speed);
}
