#pragma once
// The scene graph: objects with transforms, components with a lifecycle, and the world that owns
// them and runs the frame.
//
// Lifecycle of a component (engine/core/world.cpp runs it in this order):
//   created:   Awake() once, when its object is first active in the hierarchy (for objects built
//              from a template or scene file: after every object of that file exists and every
//              authored field, references included, is set).
//   enabled:   OnEnable() each time it becomes enabled while its object is active in the hierarchy
//              (right after Awake the first time).
//   Each frame, in this order:
//     1. Start() once, for every component enabled since the last frame, before its first Update.
//     2. Zero or more fixed steps (game time accumulated at the fixed delta; none while the time
//        scale is 0): FixedUpdate() on every enabled component, then the physics step, which
//        delivers OnTriggerEnter()/OnTriggerExit().
//     3. Update() on every enabled component.
//     4. Timed sequences and delayed calls resume (their waits are checked once per frame).
//     5. Tweens advance.
//     6. LateUpdate() on every enabled component.
//     7. Objects destroyed during the frame are torn down (OnDisable, then OnDestroy), then the
//        frame is drawn.
//   Components see one another in the order they were enabled.
//   disabled:  OnDisable() when the component or its object stops being active; deactivating an
//              object also stops the timed sequences of its components.
//   destroyed: OnDestroy() once, at the end of the frame in which Destroy() was called.
//   OnApplicationPause(bool) when the app is paused or resumed.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/math.h"
#include "platform/sequence.h"

class GameObject;
class Transform;
class Component;
class Collider;
class World;

namespace engine {
class WorldImpl;
}

// A path below resources/ naming an object template (e.g. "Templates/Coin"). The name of a
// template is the name of its root object; pools key their copies by it.
struct Prefab {
  std::string path;
  bool IsSet() const { return !path.empty(); }
  // The template's root object name (loads the template on first use); empty when missing.
  const std::string& Name() const;
  bool operator==(const Prefab&) const = default;
};

class Transform {
 public:
  explicit Transform(GameObject* owner) : gameObject(owner) {}
  ~Transform();
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject* const gameObject;

  Vector3 LocalPosition() const { return localPosition; }
  void SetLocalPosition(const Vector3& p);
  Quaternion LocalRotation() const { return localRotation; }
  void SetLocalRotation(const Quaternion& q);
  Vector3 LocalScale() const { return localScale; }
  void SetLocalScale(const Vector3& s);
  Vector3 LocalEulerAngles() const;           // degrees
  void SetLocalEulerAngles(const Vector3& e);  // degrees, applied Z, X, Y

  Vector3 Position() const;
  void SetPosition(const Vector3& p);
  Quaternion Rotation() const;
  void SetRotation(const Quaternion& q);
  Vector3 EulerAngles() const;  // degrees, each in [0, 360)
  void SetEulerAngles(const Vector3& e);
  Vector3 LossyScale() const;
  void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

  Vector3 Forward() const;  // local +Z in world space
  Vector3 Right() const;    // local +X
  Vector3 Up() const;       // local +Y
  void SetForward(const Vector3& dir);
  void LookAt(const Vector3& worldPoint, const Vector3& worldUp = Vector3(0, 1, 0));
  void Rotate(const Vector3& eulerDegrees, bool worldSpace = false);
  void Translate(const Vector3& delta, bool worldSpace = true);

  Vector3 TransformPoint(const Vector3& local) const;
  Vector3 InverseTransformPoint(const Vector3& world) const;
  Vector3 TransformDirection(const Vector3& local) const;
  Vector3 InverseTransformDirection(const Vector3& world) const;
  // Column-major 4x4 local-to-world matrix.
  const float* LocalToWorld() const;

  Transform* Parent() const { return parent; }
  // Re-parents; with worldPositionStays the world pose is kept, otherwise the local one.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  int ChildCount() const { return static_cast<int>(children.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& Children() const { return children; }
  // A descendant by a path of child names ("Points/Hider/H1"); null when missing.
  Transform* Find(std::string_view path) const;
  int SiblingIndex() const;
  // Moves this transform to position `index` among its siblings (clamped); layouts follow the order.
  void SetSiblingIndex(int index);
  Transform* Root();
  bool IsChildOf(const Transform* other) const;
  // Changes whenever an object joins or leaves the tree below this transform, so a component
  // can keep what it found among its descendants until this moves.
  uint64_t HierarchyVersion() const { return hierarchyVersion; }
  // Changes whenever any object is re-parented or any component is added or torn down, so a
  // component can keep what it found among its ancestors until this moves.
  static uint64_t StructureVersion();
  // Changes whenever this transform's world pose may have changed (its own or an ancestor's
  // move, turn, scale or re-parenting), so a reader can skip work while it stays.
  uint64_t PoseVersion() const { return poseVersion; }
  // While a transform is watched (once per watcher), each move of its pose version puts it once
  // on a list that TakePoseChanges hands over (and empties), so a reader of many poses can visit
  // only the ones that moved. A transform leaves the list when it is destroyed.
  void WatchPose() { ++poseWatchers; }
  void UnwatchPose() {
    if (poseWatchers > 0) --poseWatchers;
  }
  static void TakePoseChanges(std::vector<Transform*>& out);

 private:
  friend class GameObject;
  friend class engine::WorldImpl;
  void MarkDirty();
  void UpdateWorld() const;
  void UpdateRotation() const;
  void TouchHierarchy();

  Vector3 localPosition{0, 0, 0};
  Quaternion localRotation{1, 0, 0, 0};
  Vector3 localScale{1, 1, 1};
  Transform* parent = nullptr;
  std::vector<Transform*> children;
  uint64_t hierarchyVersion = 0;
  uint64_t poseVersion = 0;
  uint32_t poseWatchers = 0;
  bool poseQueued = false;  // on the list of watched transforms whose pose version moved
  mutable bool dirty = true;          // world matrix stale
  mutable bool rotationDirty = true;  // world rotation stale
  mutable float world[16];
  mutable Quaternion worldRotation{1, 0, 0, 0};
};

class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component();

  GameObject* gameObject = nullptr;  // set before Awake
  Transform* transform = nullptr;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnTriggerEnter(Collider* /*other*/) {}
  virtual void OnTriggerExit(Collider* /*other*/) {}

  bool IsEnabled() const { return enabled; }
  void SetEnabled(bool value);
  // Enabled and its object active in the hierarchy.
  bool IsActiveAndEnabled() const;
  // The registered type name ("MapVesmar"), or the C++ type name when unregistered.
  std::string TypeName() const;

  // Timed sequences run on this component until they end, are stopped, or the object is
  // deactivated or destroyed. Starting on an inactive object logs and does nothing.
  SequenceHandle StartSequence(Sequence sequence);
  void StopSequence(SequenceHandle handle);
  void StopAllSequences();
  // Calls `action` after `seconds` of game time (real time when `realTime`); cancelled by
  // CancelInvoke or when the component is destroyed.
  void Invoke(std::function<void()> action, float seconds, bool realTime = false);
  void CancelInvoke();

  template <class T> T* GetComponent() const;
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> T* GetComponentInParent() const;

  // The frame calls a component's type has code for (engine use): the world's frame loops visit
  // only the components whose type declares FixedUpdate, Update or LateUpdate. Set when the
  // component is made through AddComponent or the registry; anything else is visited in all.
  enum FramePhase : uint8_t { FIXED_UPDATE = 1, UPDATE = 2, LATE_UPDATE = 4, ALL_PHASES = 7 };
  uint8_t framePhases = ALL_PHASES;
  template <class T> static constexpr uint8_t FramePhasesOf();

 private:
  friend class GameObject;
  friend class engine::WorldImpl;
  bool enabled = true;
  bool awoken = false;
  bool started = false;
  bool liveEnabled = false;  // OnEnable has run without a matching OnDisable
  bool destroyed = false;
  size_t liveSlot = 0;  // index in the world's enabled list while liveEnabled
  size_t phaseSlots[3] = {0, 0, 0};  // indices in the world's lists of each frame call
};

// A type declares a frame call when its member is not Component's own; one it hides from here
// counts as declared.
template <class T> constexpr uint8_t Component::FramePhasesOf() {
  uint8_t phases = 0;
  if constexpr (requires { &T::FixedUpdate; }) {
    if (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) phases |= FIXED_UPDATE;
  } else {
    phases |= FIXED_UPDATE;
  }
  if constexpr (requires { &T::Update; }) {
    if (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) phases |= UPDATE;
  } else {
    phases |= UPDATE;
  }
  if constexpr (requires { &T::LateUpdate; }) {
    if (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) phases |= LATE_UPDATE;
  } else {
    phases |= LATE_UPDATE;
  }
  return phases;
}

// An object's layer (0..31): reads as an int; each change moves a count shared by all objects,
// so a reader of many layers can skip them while the count stays.
class ObjectLayer {
 public:
  ObjectLayer() = default;
  ObjectLayer(int value) : value_(value) {}  // NOLINT: reads and assigns as the plain int it was
  ObjectLayer(const ObjectLayer& other) : value_(other.value_) {}
  ObjectLayer& operator=(int value) {
    if (value != value_) {
      value_ = value;
      ++changes_;
    }
    return *this;
  }
  ObjectLayer& operator=(const ObjectLayer& other) { return *this = other.value_; }
  operator int() const { return value_; }  // NOLINT
  static uint64_t Changes() { return changes_; }

 private:
  int value_ = 0;
  static inline uint64_t changes_ = 0;
};

class GameObject {
 public:
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  std::string name;
  std::string tag = "Untagged";
  ObjectLayer layer;
  bool isStatic = false;
  Transform* const transform;

  bool ActiveSelf() const { return activeSelf; }
  bool ActiveInHierarchy() const;
  void SetActive(bool value);
  bool CompareTag(std::string_view t) const { return tag == t; }
  bool IsDestroyed() const { return destroyed; }
  World& GetWorld() const { return *world; }
  // Build index of the scene the object belongs to; -1 once kept across scene loads.
  int SceneIndex() const { return sceneIndex; }

  template <class T, class... Args> T* AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    raw->framePhases = Component::FramePhasesOf<T>();
    Attach(std::move(c));
    return raw;
  }
  // Adds a registered component type by name; null when unknown.
  Component* AddComponentByName(std::string_view typeName);
  const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

  template <class T> T* GetComponent() const {
    for (auto& c : components)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T> void GetComponents(std::vector<T*>& out) const {
    for (auto& c : components)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
  template <class T> T* GetComponentInParent() const {
    for (const Transform* t = transform; t; t = t->Parent())
      if (auto* c = t->gameObject->GetComponent<T>()) return c;
    return nullptr;
  }

 private:
  friend class engine::WorldImpl;
  friend class Transform;
  GameObject(World* world, std::string name);
  void Attach(std::unique_ptr<Component> component);

  World* world;
  Transform transformStorage{this};
  std::vector<std::unique_ptr<Component>> components;
  bool activeSelf = true;
  bool destroyed = false;
  int sceneIndex = 0;
};

template <class T> T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !ActiveInHierarchy()) return nullptr;
  if (auto* c = GetComponent<T>()) return c;
  for (Transform* child : transform->Children())
    if (auto* c = child->gameObject->GetComponentInChildren<T>(includeInactive)) return c;
  return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !ActiveInHierarchy()) return;
  GetComponents<T>(out);
  for (Transform* child : transform->Children())
    child->gameObject->GetComponentsInChildren<T>(out, includeInactive);
}

template <class T> T* Component::GetComponent() const { return gameObject->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const {
  return gameObject->GetComponentInParent<T>();
}

// Owns every object, runs the frame and the scenes. One per process (see GetWorld()).
class World {
 public:
  virtual ~World() = default;

  // A new empty, active object at the top of the hierarchy of the active scene.
  virtual GameObject* CreateObject(std::string name) = 0;
  // Builds a copy of a template at the top of the hierarchy; null (with one log line) when the
  // template is missing or fails to load.
  virtual GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr) = 0;
  // Destroys the object and its children at the end of this frame.
  virtual void Destroy(GameObject* object) = 0;
  // Keeps a top-level object (and its children) when its scene unloads.
  virtual void DontDestroyOnLoad(GameObject* object) = 0;
  // Top-level objects of a scene (-1: kept across loads).
  virtual std::vector<GameObject*> RootObjects(int sceneIndex) const = 0;
  // First active object with this name anywhere; null when none.
  virtual GameObject* Find(std::string_view name) const = 0;

  // Runs one frame of `deltaSeconds` real time (see the lifecycle order above).
  virtual void Step(float deltaSeconds) = 0;
  // Tells every component the app was paused or resumed.
  virtual void SetApplicationPaused(bool paused) = 0;

  // Frame hooks let services take part in the frame without the core knowing them.
  enum class Phase { FixedStep, AfterUpdate, Tweens, EndOfFrame };
  virtual void AddFrameHook(Phase phase, std::function<void()> hook) = 0;

  // The scene new objects go to (the one being loaded, or the main scene).
  virtual int ActiveSceneIndex() const = 0;
  virtual void SetActiveSceneIndex(int index) = 0;
  // Destroys every top-level object of the scene now (used by scene unloading).
  virtual void DestroyScene(int sceneIndex) = 0;
  // Destroys everything (tests, shutdown).
  virtual void Clear() = 0;
  virtual size_t ObjectCount() const = 0;
  virtual size_t EnabledComponentCount() const = 0;
};

// The process-wide world.
World& GetWorld();
// Replaces the process-wide world with a fresh, empty one (tests and start-up).
void ResetWorld();
// Services that take part in every world's frame register here once (a static initialiser):
// `hook` runs in `phase` of every world after its own hooks of that phase.
void AddGlobalFrameHook(World::Phase phase, std::function<void()> hook);
// Runs when the process-wide world is cleared or replaced, after its objects are gone (services
// drop what referred to them).
void AddWorldResetHook(std::function<void()> hook);
// Runs for every object as it is destroyed (a scene unload included), before its components'
// OnDestroy: services drop what refers to the object or its components.
void AddObjectDestroyedHook(std::function<void(GameObject*)> hook);
