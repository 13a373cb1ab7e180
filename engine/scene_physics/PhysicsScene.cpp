/*
 * Runs the physics of a scene and keeps collider and transform poses in agreement. A fixed step
 * pushes moved transforms into the physics world, steps it, writes the poses of simulated bodies
 * back to their transforms and then delivers trigger events. Colliders join the scene on enable
 * and leave on disable. Their pointers travel through the physics world as userData and are looked
 * up in the scene's sets before they are handed out again. A Rigidbody reaches the simulation
 * through the id of a collider on its own object, so its calls change nothing there while that id
 * is invalid.
 */
#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "platform/component_registry.h"
#include "platform/time.h"
#include "platform/log.h"
#include "platform/physics_components.h"

// Keeps one physics world per scene world and runs it in the world's fixed step.
class PhysicsScene {
 public:
  // The scene of the current world, made on first use; the world's reset drops it.
  static PhysicsScene& Get() {
    // The static initialiser runs once, so the hooks are registered a single time however many
    // scenes come and go. Both hooks look up Current() when called instead of holding on to one
    // scene.
    static const bool hooked = [] {
      AddGlobalFrameHook(::World::Phase::FixedStep, [] {
        if (Current()) Current()->Step();
      });
      AddWorldResetHook([] {
        // Clearing the pointer after the delete lets the next Get() build a fresh scene; until
        // then the step hook finds null and does nothing.
        delete Current();
        Current() = nullptr;
      });
      return true;
    }();
    (void)hooked;
    if (!Current()) Current() = new PhysicsScene();
    return *Current();
  }
  // Returned by reference so that Get() and the reset hook can replace the pointer. It is null
  // before the first Get() and after a reset.
  static PhysicsScene*& Current() {
    static PhysicsScene* current = nullptr;
    return current;
  }

  IPhysicsWorld& World() { return *world; }
  // Answers whether a pointer that came back as userData still belongs to the scene, without
  // dereferencing it.
  std::unordered_set<Collider*> live;
  std::vector<Collider*> ordered;  // creation order, for deterministic pushes

  // A collider already present is left alone, so it has one index entry and one pose watch.
  // pushOrder only grows: the first of three colliders, removed and added again, gets 4 and moves
  // to the end.
  void Add(Collider* c) {
    if (live.insert(c).second) {
      ordered.push_back(c);
      c->pushOrder = ++lastPushOrder;
      byTransform.emplace(c->transform, c);
      c->transform->WatchPose();
      // The new collider may belong in WithBodies() even if the hierarchy did not change, so the
      // cached list is dropped.
      bodiesKnown = false;
    }
  }
  // Undoes Add(). OnDisable and OnDestroy both call it; the second call finds nothing in live and
  // does nothing.
  void Remove(Collider* c) {
    if (live.erase(c)) {
      std::erase(ordered, c);
      // This list is carried over to the next step, so a removed collider must leave it too or
      // PushAll() would use a stale pointer.
      std::erase(unsettled, c);
      // Several colliders can share a transform, so only this collider's entry goes. The loop must
      // end right after the erase, which invalidates the iterator.
      for (auto [it, end] = byTransform.equal_range(c->transform); it != end; ++it) {
        if (it->second != c) continue;
        byTransform.erase(it);
        break;
      }
      c->transform->UnwatchPose();
      bodiesKnown = false;
    }
  }

  // The colliders (in creation order) that have a body on their object or above it: what each
  // collider's attached body is changes only with the structure.
  const std::vector<Collider*>& WithBodies() {
    // Rebuilt when a collider came or went, or when the structure version moved. Kinematic and
    // disabled bodies stay in the list; Step() tests those states itself.
    const uint64_t version = Transform::StructureVersion();
    if (!bodiesKnown || bodiesVersion != version) {
      withBodies.clear();
      for (Collider* c : ordered)
        if (c->AttachedRigidbody()) withBodies.push_back(c);
      bodiesVersion = version;
      bodiesKnown = true;
    }
    return withBodies;
  }

  static PhysicsPose PoseOf(const Transform& t) { return {t.Position(), t.Rotation(), t.LossyScale()}; }
  // Exact comparison without a tolerance: the smallest drift counts as a move.
  static bool Same(const PhysicsPose& a, const PhysicsPose& b) {
    return a.position == b.position && a.rotation == b.rotation && a.scale == b.scale;
  }

  // Sends layer and pose to the physics world, leaving early when there is nothing to send. The
  // layer goes first because it must also arrive for a collider whose pose is driven by a body.
  void Push(Collider* c) {
    if (!c->id.IsValid()) return;
    if (c->gameObject->layer != c->lastLayer) {
      world->SetLayer(c->id, c->gameObject->layer);
      c->lastLayer = c->gameObject->layer;
    }
    // An unmoved transform still has the pose last compared (or written back).
    if (c->transform->PoseVersion() == c->pushedPoseVersion) return;
    // This return comes before pushedPoseVersion is updated. The version left behind is how
    // PushAndNote() recognises a collider to try again next step.
    Rigidbody* rb = c->AttachedRigidbody();
    if (rb && !rb->isKinematic && rb->IsActiveAndEnabled()) return;  // the simulation moves it
    PhysicsPose pose = PoseOf(*c->transform);
    // Recorded before the comparisons, so a transform that moved and came back counts as settled
    // and is not compared again until its version moves.
    c->pushedPoseVersion = c->transform->PoseVersion();
    if (Same(pose, c->lastPose)) return;
    // A spinning coin's ball is where it was: no new pose, no contacts to test again.
    if (pose.position == c->lastPose.position && pose.scale == c->lastPose.scale && c->SameAtAnyTurn()) return;
    world->SetPose(c->id, pose);
    c->lastPose = pose;
  }

  // Empties the queue of trigger events and tells both sides of each pair. If either pointer is in
  // neither live nor dying, the whole event is dropped.
  void Dispatch() {
    for (const TriggerEvent& e : world->TakeTriggerEvents()) {
      auto* a = static_cast<Collider*>(e.triggerUserData);
      auto* b = static_cast<Collider*>(e.otherUserData);
      if (!live.count(a) && !dying.count(a)) a = nullptr;
      if (!live.count(b) && !dying.count(b)) b = nullptr;
      if (!a || !b) continue;
      Notify(a, b, e.kind);
      Notify(b, a, e.kind);
    }
  }

  static void Notify(Collider* self, Collider* other, TriggerEvent::Kind kind) {
    // The pointers are copied first, so a handler that adds components does not disturb the
    // container being walked.
    std::vector<Component*> targets;
    for (auto& comp : self->gameObject->Components()) targets.push_back(comp.get());
    for (Component* comp : targets) {
      // Inactive components are skipped except the collider itself, which must still hear its own
      // exits while it is being disabled.
      if (!comp->IsActiveAndEnabled() && comp != self) continue;
      if (kind == TriggerEvent::Kind::Enter)
        comp->OnTriggerEnter(other);
      else
        comp->OnTriggerExit(other);
    }
  }

  // Pushes, in creation order, every collider a push could change: those whose transform's pose
  // version moved since the last step and those a body kept from comparing their pose. The rest
  // would return at once. A layer change anywhere sends every collider through the push.
  void PushAll() {
    Transform::TakePoseChanges(changed);
    // The first step and any layer change push everything; unsettled is emptied first because
    // PushAndNote() fills it again.
    if (!pushedAll || ObjectLayer::Changes() != seenLayerChanges) {
      unsettled.clear();
      for (Collider* c : ordered) PushAndNote(c);
      pushedAll = true;
      seenLayerChanges = ObjectLayer::Changes();
      return;
    }
    // due is empty here, cleared at the end of the previous pass. The swap hands it last step's
    // unsettled colliders and leaves that list free to be refilled while due is walked.
    due.swap(unsettled);
    unsettled.clear();
    for (Transform* t : changed)
      for (auto [it, end] = byTransform.equal_range(t); it != end; ++it) due.push_back(it->second);
    // A collider can be listed twice, as unsettled and as moved. Sorting restores creation order
    // and puts duplicates side by side, as unique needs: orders 5, 2, 5 become 2, 5, 5 and then 2,
    // 5.
    std::sort(due.begin(), due.end(), [](const Collider* a, const Collider* b) { return a->pushOrder < b->pushOrder; });
    due.erase(std::unique(due.begin(), due.end()), due.end());
    for (Collider* c : due) PushAndNote(c);
    due.clear();
  }
  void PushAndNote(Collider* c) {
    Push(c);
    // The versions differ when an active, non-kinematic body made Push() return early. That body
    // may turn kinematic without the transform moving again, so the retry cannot wait for a new
    // pose change.
    if (c->id.IsValid() && c->transform->PoseVersion() != c->pushedPoseVersion) unsettled.push_back(c);
  }

  // The order matters: transforms go in first so the simulation sees their latest poses, results
  // come out next, and trigger handlers run last, when the transforms already hold the new poses.
  void Step() {
    PushAll();
    world->Step(Time::FixedDeltaTime());
    for (Collider* c : WithBodies()) {
      Rigidbody* rb = c->AttachedRigidbody();
      if (!rb || rb->isKinematic || !rb->IsActiveAndEnabled() || !c->id.IsValid()) continue;
      PhysicsPose p = world->GetPose(c->id);
      c->transform->SetPosition(p.position);
      // With frozen rotation the transform keeps the rotation it has.
      if (!rb->freezeRotation) c->transform->SetRotation(p.rotation);
      // Read back from the transform, since its rotation may have been left alone.
      // pushedPoseVersion stays behind, so the collider remains unsettled; once the body turns
      // kinematic, Push() compares against this pose and sends only a later move.
      c->lastPose = PoseOf(*c->transform);
    }
    Dispatch();
  }

  std::unordered_set<Collider*> dying;  // colliders whose exits are being delivered

 private:
  std::vector<Collider*> withBodies;
  // Finds the colliders of a moved transform; a multimap because one object can carry several.
  std::unordered_multimap<const Transform*, Collider*> byTransform;
  std::vector<Transform*> changed;  // scratch: transforms whose pose version moved
  std::vector<Collider*> due;       // scratch: colliders to push this step
  std::vector<Collider*> unsettled;  // pushed, but left unsettled by a body: pushed again next step
  uint64_t lastPushOrder = 0;
  uint64_t seenLayerChanges = 0;
  bool pushedAll = false;
  uint64_t bodiesVersion = 0;
  bool bodiesKnown = false;
  // Declared last, so it is destroyed first, while the collections above still exist.
  std::unique_ptr<IPhysicsWorld> world = CreateBulletPhysicsWorld();
};

// --- Collider ---
ColliderId Collider::Create(IPhysicsWorld& world, const PhysicsPose& pose) { return world.CreateCollider(Describe(), pose); }

void Collider::OnEnable() {
  PhysicsScene& ps = PhysicsScene::Get();
  // Pose, version and layer are noted before creation, so the first Push() finds nothing to send
  // for an unmoved object.
  lastPose = PhysicsScene::PoseOf(*transform);
  pushedPoseVersion = transform->PoseVersion();
  lastLayer = gameObject->layer;
  id = Create(ps.World(), lastPose);
  // A collider without a valid id never joins the scene, and later calls test the id before they
  // use the world.
  if (!id.IsValid()) {
    Log::Error("[Physics] invalid collider on " + gameObject->name);
    return;
  }
  ps.Add(this);
  // A body enabled before its collider found no valid id to attach to, so the collider attaches it
  // here. Attach() skips a collider that already has a body.
  if (auto* rb = GetComponent<Rigidbody>(); rb && rb->IsActiveAndEnabled()) rb->Attach();
}

void Collider::OnDisable() {
  PhysicsScene& ps = PhysicsScene::Get();
  // Without a valid id there is nothing in the world to undo.
  if (!id.IsValid()) return;
  ps.dying.insert(this);
  // The collider is destroyed first so that its exits are there to dispatch, and the id is cleared
  // before handlers can run. Remove() comes last, because handlers may still look the collider up
  // in live.
  ps.World().DestroyCollider(id);
  id = {};
  ps.Dispatch();  // the exits reach both sides while both still exist
  ps.dying.erase(this);
  ps.Remove(this);
}

void Collider::OnDestroy() { PhysicsScene::Get().Remove(this); }

Bounds Collider::GetBounds() const {
  // Without a physics shape the result is an empty box at the transform's position.
  if (!id.IsValid()) return {transform->Position(), Vector3(0)};
  return PhysicsScene::Get().World().GetBounds(id);
}

void Collider::SetTrigger(bool value) {
  // Stored even without a valid id, since DescribeAs() reads the field when the collider is next
  // created.
  isTrigger = value;
  if (id.IsValid()) PhysicsScene::Get().World().SetTrigger(id, value);
}

// Finds the nearest body on this object or above it, with two checks before the search. An
// unchanged structure version answers at once. If only another tree changed, the walk to the root
// finds the same root with the same HierarchyVersion, and the stored body stands. A null result is
// cached too, which is why attachedKnown exists.
Rigidbody* Collider::AttachedRigidbody() const {
  const uint64_t version = Transform::StructureVersion();
  if (attachedKnown && attachedVersion == version) return attachedBody;
  // A body joining or leaving this object's ancestors, or a re-parenting along the way, touches
  // the hierarchy version of the tree's root (a new root when the object moved to another tree).
  const Transform* root = transform;
  while (root->Parent()) root = root->Parent();
  if (!attachedKnown || root != attachedRoot || root->HierarchyVersion() != attachedRootVersion) {
    attachedBody = GetComponentInParent<Rigidbody>();
    attachedRoot = root;
    attachedRootVersion = root->HierarchyVersion();
    attachedKnown = true;
  }
  // Stored even when the cached body was kept, so the next call ends at the first check.
  attachedVersion = version;
  return attachedBody;
}

// Sends a moved transform without waiting for the next fixed step. A pose driven by an active,
// non-kinematic body is still not sent.
void Collider::SyncNow() { PhysicsScene::Get().Push(this); }

ColliderDesc Collider::DescribeAs(ColliderShape shape) const {
  ColliderDesc d;
  d.shape = shape;
  d.center = center;
  d.layer = gameObject->layer;
  d.isTrigger = isTrigger;
  // Dispatch() and Owner() cast this pointer back to a collider.
  d.userData = const_cast<Collider*>(this);
  return d;
}
ColliderDesc BoxCollider::Describe() const {
  ColliderDesc d = DescribeAs(ColliderShape::Box);
  d.size = size;
  return d;
}
ColliderDesc SphereCollider::Describe() const {
  ColliderDesc d = DescribeAs(ColliderShape::Sphere);
  d.radius = radius;
  return d;
}
ColliderDesc CapsuleCollider::Describe() const {
  ColliderDesc d = DescribeAs(ColliderShape::Capsule);
  d.radius = radius;
  // The height is raised to at least the diameter: radius 0.5 with height 0.6 gives 1.0, a capsule
  // with no straight part.
  d.height = std::max(height, 2 * radius);
  return d;
}

// --- Rigidbody ---
RigidBodyDesc Rigidbody::Describe() const {
  RigidBodyDesc d;
  // Keeps the mass above zero, because Bullet treats a mass of zero as a static body.
  d.mass = std::max(0.001f, mass);
  d.useGravity = useGravity;
  d.isKinematic = isKinematic;
  d.detectCollisions = detectCollisions;
  d.constraints = freezeRotation ? FREEZE_ROTATION : 0u;
  d.drag = drag;
  return d;
}
// Called when either the body or its collider is enabled, so whichever comes second does the work.
// HasRigidBody() prevents a second body on the same collider.
void Rigidbody::Attach() {
  collider = GetComponent<Collider>();
  if (collider && collider->Id().IsValid() && !PhysicsScene::Get().World().HasRigidBody(collider->Id()))
    PhysicsScene::Get().World().AddRigidBody(collider->Id(), Describe());
}
void Rigidbody::OnEnable() { Attach(); }
void Rigidbody::OnDisable() {
  if (collider && collider->Id().IsValid()) PhysicsScene::Get().World().RemoveRigidBody(collider->Id());
}
Vector3 Rigidbody::Velocity() const {
  return collider && collider->Id().IsValid() ? PhysicsScene::Get().World().GetVelocity(collider->Id()) : Vector3(0);
}
void Rigidbody::SetVelocity(const Vector3& v) {
  if (collider && collider->Id().IsValid()) PhysicsScene::Get().World().SetVelocity(collider->Id(), v);
}
void Rigidbody::AddForce(const Vector3& f, ForceMode mode) {
  if (collider && collider->Id().IsValid()) PhysicsScene::Get().World().AddForce(collider->Id(), f, mode);
}
void Rigidbody::SetKinematic(bool value) {
  isKinematic = value;
  if (collider && collider->Id().IsValid()) {
    // isKinematic is already true here, so Push() no longer leaves the pose to the simulation and
    // sends any move of the transform before the world switches mode.
    if (value) PhysicsScene::Get().Push(collider);
    PhysicsScene::Get().World().SetKinematic(collider->Id(), value);
  }
}
void Rigidbody::SetUseGravity(bool value) {
  // The field is set first and kept without a valid id, so Describe() carries it into the next
  // body attached.
  useGravity = value;
  if (collider && collider->Id().IsValid()) PhysicsScene::Get().World().SetUseGravity(collider->Id(), value);
}
void Rigidbody::SetDetectCollisions(bool value) {
  detectCollisions = value;
  if (collider && collider->Id().IsValid()) PhysicsScene::Get().World().SetDetectCollisions(collider->Id(), value);
}
void Rigidbody::MovePosition(const Vector3& p) {
  transform->SetPosition(p);
  if (collider && collider->Id().IsValid()) {
    // Sent directly, because Push() would return early for a simulated body. Updating lastPose
    // keeps the same pose from being sent again.
    PhysicsPose pose = PhysicsScene::PoseOf(*collider->transform);
    PhysicsScene::Get().World().SetPose(collider->Id(), pose);
    collider->lastPose = pose;
  }
}

// --- CharacterController ---
CharacterDesc CharacterController::Character() const {
  CharacterDesc d;
  d.radius = radius;
  d.height = std::max(height, 2 * radius);
  d.center = center;
  d.stepOffset = stepOffset;
  d.slopeLimit = slopeLimit;
  d.skinWidth = skinWidth;
  d.layer = gameObject->layer;
  d.collisionMask = ALL_LAYERS;
  d.userData = const_cast<CharacterController*>(this);
  return d;
}
ColliderDesc CharacterController::Describe() const {
  ColliderDesc d = DescribeAs(ColliderShape::Capsule);
  d.radius = radius;
  d.height = std::max(height, 2 * radius);
  // A controller is described as solid whatever its isTrigger field says.
  d.isTrigger = false;
  return d;
}
// Makes a character instead of a plain collider, while the rest of the enable path is shared.
ColliderId CharacterController::Create(IPhysicsWorld& world, const PhysicsPose& pose) {
  return world.CreateCharacter(Character(), pose);
}
// Pushes first, so the move starts from the transform's current pose and layer, then copies the
// reached position back at once instead of at the next step.
uint32_t CharacterController::Move(const Vector3& delta) {
  if (!id.IsValid()) return COLLIDED_NONE;
  IPhysicsWorld& w = PhysicsScene::Get().World();
  PhysicsScene::Get().Push(this);
  uint32_t flags = w.MoveCharacter(id, delta);
  transform->SetPosition(w.GetPose(id).position);
  // SetPosition() changed the transform, so without this the next Push() would send the pose back
  // to the world it came from.
  lastPose = PhysicsScene::PoseOf(*transform);
  return flags;
}
bool CharacterController::IsGrounded() const {
  return id.IsValid() && PhysicsScene::Get().World().IsGrounded(id);
}
uint32_t CharacterController::Flags() const {
  return id.IsValid() ? PhysicsScene::Get().World().GetCollisionFlags(id) : 0u;
}
// Places the character without the collision handling of Move(). Without a valid id only the
// transform moves, and OnEnable() later creates the character there.
void CharacterController::Teleport(const Vector3& position) {
  transform->SetPosition(position);
  if (id.IsValid()) {
    lastPose = PhysicsScene::PoseOf(*transform);
    PhysicsScene::Get().World().SetPose(id, lastPose);
  }
}

// --- queries ---
namespace {
// The cast pointer is only looked up, not dereferenced, so null or a removed collider gives null.
Collider* Owner(void* userData) {
  auto* c = static_cast<Collider*>(userData);
  return PhysicsScene::Get().live.count(c) ? c : nullptr;
}
RaycastInfo Info(const RaycastHit& h) { return {h.point, h.normal, h.distance, Owner(h.userData)}; }
}  // namespace

namespace {
// A scene-level wish turned into the world's (told a collider's userData).
std::function<bool(void*)> WantedData(bool (*wanted)(const Collider&)) {
  // No wish gives an empty function, which tells the world that there is no filter.
  if (!wanted) return {};
  return [wanted](void* userData) {
    const Collider* c = Owner(userData);
    // A shape without a live owner is refused before wanted is asked, so wanted gets a valid
    // reference.
    return c && wanted(*c);
  };
}
}  // namespace

std::optional<RaycastInfo> Physics::Raycast(const Vector3& o, const Vector3& d, float max, uint32_t mask, bool trig,
                                            bool (*wanted)(const Collider&)) {
  auto hit = PhysicsScene::Get().World().Raycast(o, d, max, mask, trig, WantedData(wanted));
  if (!hit) return std::nullopt;
  RaycastInfo info = Info(*hit);
  // A hit without a live owner is reported as a miss.
  if (!info.collider) return std::nullopt;
  return info;
}
// Every collider of the world has a live owner (made in OnEnable, dropped in OnDisable), so any
// hit is one Raycast would answer with.
bool Physics::RaycastAny(const Vector3& o, const Vector3& d, float max, uint32_t mask, bool trig) {
  return PhysicsScene::Get().World().RaycastAny(o, d, max, mask, trig);
}
std::vector<std::optional<RaycastInfo>> Physics::RaycastFan(const Vector3& o, const std::vector<Vector3>& dirs,
                                                           float max, uint32_t mask, bool trig,
                                                           bool (*wanted)(const Collider&)) {
  std::vector<std::optional<RaycastInfo>> out;
  out.reserve(dirs.size());
  for (const auto& hit : PhysicsScene::Get().World().RaycastFan(o, dirs, max, mask, trig, WantedData(wanted))) {
    std::optional<RaycastInfo> info;
    // A miss or an ownerless hit still gets an empty entry, so positions match the world's answer.
    // RaycastAll() leaves ownerless hits out instead.
    if (hit && Owner(hit->userData)) info = Info(*hit);
    out.push_back(info);
  }
  return out;
}
std::vector<RaycastInfo> Physics::RaycastAll(const Vector3& o, const Vector3& d, float max, uint32_t mask, bool trig) {
  std::vector<RaycastInfo> out;
  for (auto& h : PhysicsScene::Get().World().RaycastAll(o, d, max, mask, trig))
    if (RaycastInfo i = Info(h); i.collider) out.push_back(i);
  return out;
}
std::optional<RaycastInfo> Physics::SphereCast(const Vector3& o, float r, const Vector3& d, float max, uint32_t mask,
                                               bool trig) {
  auto hit = PhysicsScene::Get().World().SphereCast(o, r, d, max, mask, trig);
  if (!hit) return std::nullopt;
  RaycastInfo info = Info(*hit);
  if (!info.collider) return std::nullopt;
  return info;
}
std::vector<Collider*> Physics::OverlapSphere(const Vector3& c, float r, uint32_t mask, bool trig) {
  std::vector<Collider*> out;
  IPhysicsWorld& w = PhysicsScene::Get().World();
  for (ColliderId id : w.OverlapSphere(c, r, mask, trig))
    if (Collider* col = Owner(w.GetUserData(id))) out.push_back(col);
  return out;
}
// The world asks whether two layers collide, the opposite of ignore, hence the negation.
void Physics::IgnoreLayerCollision(int a, int b, bool ignore) { PhysicsScene::Get().World().SetLayerCollision(a, b, !ignore); }
IPhysicsWorld& Physics::World() { return PhysicsScene::Get().World(); }
// Returns a copy in creation order, so the caller can loop over it while colliders come and go.
std::vector<Collider*> Physics::AllColliders() { return PhysicsScene::Get().ordered; }

// --- registration ---
namespace {
void ColliderFields(ComponentType& t) {
  t.Field("isTrigger", &Collider::isTrigger);
  t.Field("center", &Collider::center);
}
}  // namespace
HIDEOUT_COMPONENT(BoxCollider) {
  ColliderFields(type);
  type.Field("size", &BoxCollider::size);
}
HIDEOUT_COMPONENT(SphereCollider) {
  ColliderFields(type);
  type.Field("radius", &SphereCollider::radius);
}
HIDEOUT_COMPONENT(CapsuleCollider) {
  ColliderFields(type);
  type.Field("radius", &CapsuleCollider::radius).Field("height", &CapsuleCollider::height);
}
HIDEOUT_COMPONENT(Rigidbody) {
  type.Field("mass", &Rigidbody::mass)
      .Field("useGravity", &Rigidbody::useGravity)
      .Field("isKinematic", &Rigidbody::isKinematic)
      .Field("detectCollisions", &Rigidbody::detectCollisions)
      .Field("freezeRotation", &Rigidbody::freezeRotation)
      .Field("drag", &Rigidbody::drag);
}
// isTrigger is not registered here, in line with Describe() forcing it to false.
HIDEOUT_COMPONENT(CharacterController) {
  type.Field("center", &CharacterController::center)
      .Field("radius", &CharacterController::radius)
      .Field("height", &CharacterController::height)
      .Field("stepOffset", &CharacterController::stepOffset)
      .Field("slopeLimit", &CharacterController::slopeLimit)
      .Field("skinWidth", &CharacterController::skinWidth);
}
