#include "engine/physics/bullet_physics_world.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <type_traits>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/bullet_math.h"
#include "engine/physics/character_motion.h"
#include "engine/physics/collider_shape.h"
#include "engine/physics/core_overlap.h"

namespace engine {

// One slot's full state: the description the caller gave and the Bullet objects made from it. The
// description is the source, and Rebuild can remake the Bullet side from it at any time.
struct BulletPhysicsWorld::Collider {
  ColliderId id;
  ColliderDesc desc;
  // For a dynamic body this is only the last pose set or synced, since Bullet moves the body on
  // its own; CurrentPose gives the actual one. For other colliders it is exact.
  PhysicsPose pose;
  // The shape's measures after scaling, so it goes stale when the description or the scale changes
  // and must be remade with the shape.
  SizedShape sized;
  // Declared before the object that points to it, so that it is destroyed after that object.
  std::unique_ptr<btConvexShape> shape;
  std::unique_ptr<btCollisionObject> object;  // a btRigidBody when hasBody
  bool inWorld = false;
  bool hasBody = false;
  RigidBodyDesc body;
  bool isCharacter = false;
  // Shares layer, enabled state and user data with `desc`; setters that change one copy must
  // change the other.
  CharacterDesc character;
  // What the last MoveCharacter reported.
  uint32_t flags = 0;
  bool grounded = false;
  uint64_t generation = 0;  // changes whenever the Bullet object and shape are made anew
  bool countedDynamic = false;  // counted in dynamicInWorld_

  btRigidBody* Body() const { return hasBody ? static_cast<btRigidBody*>(object.get()) : nullptr; }
  // Answers from the description. While a change is under way the Bullet object may still be of
  // the old kind, which IsDynamicObject tells.
  bool IsDynamic() const { return hasBody && !body.isKinematic; }
  bool DetectsCollisions() const { return !hasBody || body.detectCollisions; }
};

namespace {

constexpr float MIN_MASS = 1e-4f;
// Up to this many simulated bodies, a moving collider looks for sleeping ones to wake by going
// through them rather than through the broadphase.
constexpr size_t WAKE_LOOP_BODIES = 64;
constexpr float MAX_MASS = 1e9f;
// Shapes this close (or overlapping) are in trigger contact.
constexpr btScalar TOUCH_DISTANCE = 0;
// A trigger's search of the broadphase's fixed tree covers its box grown by this much (metres).
constexpr btScalar FIXED_SEARCH_MARGIN = 0.5f;

bool Finite(float v) { return std::isfinite(v); }
bool Finite(Vector3 v) { return Finite(v.x) && Finite(v.y) && Finite(v.z); }
bool Finite(Quaternion q) { return Finite(q.x) && Finite(q.y) && Finite(q.z) && Finite(q.w); }

bool ValidLayer(int layer) { return layer >= 0 && layer < PHYSICS_LAYER_COUNT; }

// Exact comparison, with no tolerance: even the smallest move counts as a new pose.
bool SamePose(const PhysicsPose& a, const PhysicsPose& b) {
  return a.position == b.position && a.rotation == b.rotation && a.scale == b.scale;
}

Quaternion Normalized(Quaternion q) {
  const float length = glm::length(q);
  // A quaternion too short to have a direction becomes the identity instead of dividing by almost
  // zero.
  return length > 1e-6f ? q / length : Quaternion(1, 0, 0, 0);
}

ColliderDesc CapsuleOf(const CharacterDesc& desc) {
  ColliderDesc out;
  out.shape = ColliderShape::Capsule;
  out.center = desc.center;
  out.radius = desc.radius;
  out.height = desc.height;
  out.layer = desc.layer;
  out.enabled = desc.enabled;
  out.userData = desc.userData;
  return out;
}

// Turns freeze bits into Bullet's per-axis factors, 1 for free and 0 for frozen. With only the y
// bit set the result is (1, 0, 1).
btVector3 AxisFactor(uint32_t constraints, uint32_t xBit, uint32_t yBit, uint32_t zBit) {
  return btVector3((constraints & xBit) ? 0 : 1, (constraints & yBit) ? 0 : 1, (constraints & zBit) ? 0 : 1);
}

bool IsDynamicObject(const btCollisionObject* object) {
  // The upcast gives null for plain collision objects, so static colliders and characters count as
  // not dynamic.
  const btRigidBody* body = object ? btRigidBody::upcast(object) : nullptr;
  return body && !body->isStaticOrKinematicObject();
}

// Gathers the slots of the colliders whose broadphase boxes meet a given box. These are only
// candidates; their real shapes may still be apart.
struct ProxyCollector : btBroadphaseAabbCallback {
  std::vector<int>* slots = nullptr;
  bool process(const btBroadphaseProxy* proxy) override {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (object->getUserIndex() >= 0) slots->push_back(object->getUserIndex());
    return true;
  }
};

struct TouchCallback : btCollisionWorld::ContactResultCallback {
  bool touching = false;
  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    // Bullet can report points of shapes that are close but still apart, with a positive distance;
    // those do not count.
    if (point.getDistance() <= TOUCH_DISTANCE) touching = true;
    return 0;
  }
};

// The broadphase, telling which colliders' leaves may have left its fixed tree: a fixed leaf keeps
// its node and box until its proxy is moved (it then goes to the dynamic tree) or destroyed, and
// only proxies in the dynamic tree enter the fixed tree.
class WatchedBroadphase final : public btDbvtBroadphase {
 public:
  // Slots of the colliders whose proxies were made, destroyed or moved out of the fixed tree since
  // the trigger update last read (and cleared) the list.
  std::vector<int> touched;

  btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                 int group, int mask, btDispatcher* dispatcher) override {
    Note(userPtr);
    return btDbvtBroadphase::createProxy(aabbMin, aabbMax, shapeType, userPtr, group, mask, dispatcher);
  }
  void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override {
    Note(proxy->m_clientObject);
    btDbvtBroadphase::destroyProxy(proxy, dispatcher);
  }
  void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
               btDispatcher* dispatcher) override {
    if (static_cast<btDbvtProxy*>(proxy)->stage == STAGECOUNT) Note(proxy->m_clientObject);
    btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
  }

 private:
  void Note(const void* client) {
    const int slot = static_cast<const btCollisionObject*>(client)->getUserIndex();
    if (slot >= 0) touched.push_back(slot);
  }
};

// The dynamics world, going through its rigid bodies alone where Bullet's step goes through every
// collision object to find the few it acts on. Every collider without a body sleeps for good (its
// box is refreshed when it is placed) and is never made active; the bodies are visited in the
// world's own order, so the broadphase sees the same updates in the same order.
class BodiesWorld final : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

  void updateAabbs() override {
    for (btRigidBody* body : BodiesInOrder())
      if (getForceUpdateAllAabbs() || body->isActive()) updateSingleAabb(body);
  }
  void saveKinematicState(btScalar timeStep) override {
    for (btRigidBody* body : BodiesInOrder())
      if (body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject()) body->saveKinematicState(timeStep);
  }

 private:
  // The world keeps its non-static bodies (all of ours: a kinematic body has no mass, every other
  // one some) in an order of their own.
  const std::vector<btRigidBody*>& BodiesInOrder() {
    bodies_.clear();
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) bodies_.push_back(m_nonStaticRigidBodies[i]);
    std::sort(bodies_.begin(), bodies_.end(), [](const btRigidBody* a, const btRigidBody* b) {
      return a->getWorldArrayIndex() < b->getWorldArrayIndex();
    });
    return bodies_;
  }
  std::vector<btRigidBody*> bodies_;
};

}  // namespace

// Which pairs the simulation resolves: solid, colliding layers, at least one dynamic body.
// Trigger pairs are left to UpdateTriggers.
class PairFilter : public btOverlapFilterCallback {
 public:
  explicit PairFilter(const BulletPhysicsWorld& world) : world_(world) {}
  // The broadphase asks when two boxes begin to overlap and keeps the pair if accepted. A later
  // change of layer, trigger state or collision detection therefore has no effect on an existing
  // pair until Reinsert.
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
    return world_.SimulationPair(*static_cast<const btCollisionObject*>(a->m_clientObject),
                                 *static_cast<const btCollisionObject*>(b->m_clientObject));
  }

 private:
  const BulletPhysicsWorld& world_;
};

BulletPhysicsWorld::BulletPhysicsWorld()
    : triggers_([this](ColliderId id) {
        const Collider* c = Find(id);
        return c ? c->desc.userData : nullptr;
      }) {
  // The library's default pools hold 4096 contact manifolds and as many pair algorithms (4.4 MB,
  // all written when made); a match keeps fewer than ten manifolds, and past a full pool the
  // library allocates one by one.
  btDefaultCollisionConstructionInfo pools;
  pools.m_defaultMaxPersistentManifoldPoolSize = 256;
  pools.m_defaultMaxCollisionAlgorithmPoolSize = 256;
  configuration_ = std::make_unique<btDefaultCollisionConfiguration>(pools);
  dispatcher_ = std::make_unique<btCollisionDispatcher>(configuration_.get());
  broadphase_ = std::make_unique<WatchedBroadphase>();
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  world_ = std::make_unique<BodiesWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), configuration_.get());
  world_->setGravity(ToBt(gravity_));
  // Static and kinematic colliders update their boxes when they move, not every step.
  world_->setForceUpdateAllAabbs(false);
  pairFilter_ = std::make_unique<PairFilter>(*this);
  world_->getPairCache()->setOverlapFilterCallback(pairFilter_.get());
  querySphere_ = std::make_unique<btSphereShape>(1.0f);
  queryObject_ = std::make_unique<btCollisionObject>();
  queryObject_->setCollisionShape(querySphere_.get());
  queryObject_->setUserIndex(-1);
  std::fill(std::begin(layerMasks_), std::end(layerMasks_), ALL_LAYERS);
}

BulletPhysicsWorld::~BulletPhysicsWorld() {
  for (auto& slot : slots_) {
    // The world holds raw pointers to the objects, so they leave it while both still exist.
    // Tombstones are not in the world and are skipped.
    if (slot && slot->inWorld) world_->removeCollisionObject(slot->object.get());
  }
}

// --- Lookup --------------------------------------------------------------------------------

BulletPhysicsWorld::Collider* BulletPhysicsWorld::Find(ColliderId id) {
  // Ids count from 1, so index 0 means no collider.
  if (id.index == 0 || id.index > slots_.size()) return nullptr;
  Collider* c = slots_[id.index - 1].get();
  // Comparing the whole id rejects an old id whose slot has a new tenant. A tombstone has index 0
  // in its id and matches nothing.
  return c && c->id == id ? c : nullptr;
}

const BulletPhysicsWorld::Collider* BulletPhysicsWorld::Find(ColliderId id) const {
  return const_cast<BulletPhysicsWorld*>(this)->Find(id);
}

BulletPhysicsWorld::Collider* BulletPhysicsWorld::Owner(const btCollisionObject& object) const {
  const int slot = object.getUserIndex();
  if (slot < 0 || slot >= int(slots_.size())) return nullptr;
  Collider* c = slots_[slot].get();
  // The address is compared as well, so an object that merely carries a matching index is not
  // taken for the slot's own.
  return c && c->object.get() == &object ? c : nullptr;
}

// The first collider of slot 0 gets id (1, 1). Destroying it leaves a tombstone with generation 1,
// so the next one there gets (1, 2) and the old id finds nothing.
ColliderId BulletPhysicsWorld::Allocate() {
  uint32_t slot;
  uint32_t generation = 1;
  if (!freeSlots_.empty()) {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    slot = uint32_t(slots_.size());
    // Growing the vector moves only the owning pointers, so Collider pointers held elsewhere stay
    // valid.
    slots_.emplace_back();
  }
  // The generation of a freed slot survives in a tombstone so ids are never reused.
  if (slots_[slot]) generation = slots_[slot]->id.generation + 1;
  slots_[slot] = std::make_unique<Collider>();
  slots_[slot]->id = ColliderId{slot + 1, generation};
  return slots_[slot]->id;
}

// --- Bullet objects ------------------------------------------------------------------------

btTransform BulletPhysicsWorld::ShapeTransform(const Collider& c) const {
  // The object's rotation still swings the center offset around, even for a character whose
  // capsule itself is not turned.
  const btQuaternion rotation = ToBt(c.pose.rotation);
  btTransform t;
  t.setIdentity();
  // A character's capsule stays upright whatever its object's rotation.
  if (!c.isCharacter) t.setRotation(rotation);
  t.setOrigin(ToBt(c.pose.position) + quatRotate(rotation, c.sized.offset));
  return t;
}

void BulletPhysicsWorld::SyncPose(Collider& c) { c.pose = CurrentPose(c); }

PhysicsPose BulletPhysicsWorld::CurrentPose(const Collider& c) const {
  // Asks the Bullet object rather than the description, so the answer is right even after a caller
  // has already changed the body settings.
  if (!IsDynamicObject(c.object.get())) return c.pose;
  const btTransform& t = c.object->getWorldTransform();
  PhysicsPose pose = c.pose;
  const btQuaternion rotation = t.getRotation();
  pose.rotation = ToGlm(rotation);
  // Undoes the offset that ShapeTransform added: with an offset of (0, 1, 0), no rotation and the
  // body's origin at y 5, the pose is at y 4.
  pose.position = ToGlm(t.getOrigin() - quatRotate(rotation, c.sized.offset));
  return pose;
}

void BulletPhysicsWorld::Rebuild(Collider& c) {
  // Callers bring c.pose up to date first; only a dynamic body's velocity carries over.
  btVector3 linear(0, 0, 0), angular(0, 0, 0);
  // Read before the old object goes, and from the object itself, since the description may already
  // say something else.
  const bool wasDynamic = IsDynamicObject(c.object.get());
  if (wasDynamic) {
    linear = static_cast<btRigidBody*>(c.object.get())->getLinearVelocity();
    angular = static_cast<btRigidBody*>(c.object.get())->getAngularVelocity();
  }
  // The world must let go of the object before it is destroyed, and the waking done on removal
  // still needs the old shape.
  if (c.inWorld) RemoveFromWorld(c);
  c.object.reset();
  // One counter serves all colliders, so a new collider in a reused slot cannot match a cached
  // touch test of the previous one.
  c.generation = ++shapeGenerations_;
  c.sized = SizeShape(c.desc, c.pose.scale);
  c.shape = MakeBulletShape(c.sized);

  const btTransform transform = ShapeTransform(c);
  if (c.hasBody) {
    const btScalar mass = c.body.isKinematic ? 0 : std::clamp(c.body.mass, MIN_MASS, MAX_MASS);
    btVector3 inertia(0, 0, 0);
    // Without inertia Bullet would not let the body rotate, so a dynamic body gets the one of its
    // shape.
    if (mass > 0) c.shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, c.shape.get(), inertia);
    info.m_startWorldTransform = transform;
    info.m_linearDamping = std::clamp(c.body.drag, 0.0f, 1.0f);
    info.m_angularDamping = std::clamp(c.body.angularDrag, 0.0f, 1.0f);
    auto body = std::make_unique<btRigidBody>(info);
    if (c.body.isKinematic) {
      // Zero mass made Bullet mark the body static; a kinematic one must carry the other flag
      // instead.
      body->setCollisionFlags((body->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                              btCollisionObject::CF_KINEMATIC_OBJECT);
      body->setActivationState(DISABLE_DEACTIVATION);
    } else {
      body->setLinearFactor(AxisFactor(c.body.constraints, FREEZE_POSITION_X, FREEZE_POSITION_Y, FREEZE_POSITION_Z));
      body->setAngularFactor(AxisFactor(c.body.constraints, FREEZE_ROTATION_X, FREEZE_ROTATION_Y, FREEZE_ROTATION_Z));
      // A body that was kinematic or absent before starts at rest.
      if (wasDynamic) {
        body->setLinearVelocity(linear);
        body->setAngularVelocity(angular);
      }
    }
    // This flag keeps the world from giving the body its gravity, both on adding it and when the
    // world's gravity changes.
    if (!c.body.useGravity) body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    c.object = std::move(body);
  } else {
    c.object = std::make_unique<btCollisionObject>();
    c.object->setCollisionShape(c.shape.get());
    c.object->setWorldTransform(transform);
    c.object->setInterpolationWorldTransform(transform);
    // A character moves only through its pose, so Bullet is told that it may move but is not to be
    // pushed.
    c.object->setCollisionFlags(c.isCharacter ? btCollisionObject::CF_KINEMATIC_OBJECT
                                              : btCollisionObject::CF_STATIC_OBJECT);
  }
  if (c.desc.isTrigger) {
    // Contacts with the object can still be detected, but they push nothing.
    c.object->setCollisionFlags(c.object->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
  }
  // Must be set before the object enters the world, because the pair filter finds the collider
  // through it during the insertion.
  c.object->setUserIndex(int(c.id.index - 1));
  if (c.desc.enabled) AddToWorld(c);
}

void BulletPhysicsWorld::AddToWorld(Collider& c) {
  if (c.inWorld) return;
  if (btRigidBody* body = c.Body()) {
    world_->addRigidBody(body);
    if (c.IsDynamic()) {
      body->setGravity(c.body.useGravity ? ToBt(gravity_) : btVector3(0, 0, 0));
      body->activate(true);
    }
  } else {
    world_->addCollisionObject(c.object.get());
    // Not simulated: its box is refreshed when it moves.
    c.object->setActivationState(ISLAND_SLEEPING);
  }
  c.inWorld = true;
  c.countedDynamic = c.IsDynamic();
  if (c.countedDynamic) dynamicInWorld_.push_back(int(c.id.index - 1));
  if (!c.IsDynamic()) WakeBodiesAround(*c.object);
  ListTrigger(c);
}

void BulletPhysicsWorld::RemoveFromWorld(Collider& c) {
  if (!c.inWorld) return;
  WakeBodiesAround(*c.object);
  world_->removeCollisionObject(c.object.get());
  c.inWorld = false;
  if (c.countedDynamic) std::erase(dynamicInWorld_, int(c.id.index - 1));
  c.countedDynamic = false;
  ListTrigger(c);
}

void BulletPhysicsWorld::ListTrigger(const Collider& c) {
  const int slot = int(c.id.index - 1);
  const auto at = std::lower_bound(triggerSlots_.begin(), triggerSlots_.end(), slot);
  const bool listed = at != triggerSlots_.end() && *at == slot;
  const bool trigger = c.inWorld && c.desc.isTrigger;
  if (trigger && !listed) triggerSlots_.insert(at, slot);
  if (!trigger && listed) {
    triggerSlots_.erase(at);
    if (size_t(slot) < triggerFixed_.size()) triggerFixed_[size_t(slot)].valid = false;
  }
}

void BulletPhysicsWorld::Reinsert(Collider& c) {
  // Re-entering the broadphase makes the pair filter judge the collider's pairs again.
  if (!c.inWorld) return;
  world_->removeCollisionObject(c.object.get());
  c.inWorld = false;
  if (c.countedDynamic) std::erase(dynamicInWorld_, int(c.id.index - 1));
  c.countedDynamic = false;
  AddToWorld(c);
}

// Moves the existing object without remaking it, so the shape must still fit the scale. A body's
// velocity is left as it was.
void BulletPhysicsWorld::PlaceObject(Collider& c) {
  const btTransform transform = ShapeTransform(c);
  c.object->setWorldTransform(transform);
  if (c.IsDynamic()) {
    // Bullet interpolates from this transform, so it jumps along with the body rather than
    // trailing behind.
    c.object->setInterpolationWorldTransform(transform);
    c.object->activate(true);
  }
  if (c.inWorld) {
    // Boxes are not refreshed for every object each step, so without this the broadphase would
    // keep looking for the collider at its old place.
    world_->updateSingleAabb(c.object.get());
    if (!c.IsDynamic()) WakeBodiesAround(*c.object);
  }
}

void BulletPhysicsWorld::WakeBodiesAround(const btCollisionObject& object) {
  if (dynamicInWorld_.empty()) return;  // no body to wake
  btVector3 min, max;
  object.getCollisionShape()->getAabb(object.getWorldTransform(), min, max);
  if (dynamicInWorld_.size() <= WAKE_LOOP_BODIES) {
    // The sleeping bodies a box query of the broadphase would meet (their leaves' boxes overlap
    // the box), without walking the scene: a moving crowd wakes a handful of bodies at most.
    const btDbvtVolume box = btDbvtVolume::FromMM(min, max);
    for (int slot : dynamicInWorld_) {
      Collider* other = slots_[size_t(slot)].get();
      if (other->object->isActive()) continue;
      const auto* proxy = static_cast<const btDbvtProxy*>(other->object->getBroadphaseHandle());
      if (proxy && Intersect(proxy->leaf->volume, box)) other->object->activate(true);
    }
    return;
  }
  candidates_.clear();
  ProxyCollector collector;
  collector.slots = &candidates_;
  broadphase_->aabbTest(min, max, collector);
  for (int slot : candidates_) {
    Collider* other = slots_[slot].get();
    if (other && other->IsDynamic() && !other->object->isActive()) other->object->activate(true);
  }
}

// --- Colliders -----------------------------------------------------------------------------

ColliderId BulletPhysicsWorld::CreateCollider(const ColliderDesc& desc, const PhysicsPose& pose) {
  // Checked before a slot is taken, so a refused description uses nothing up. The caller gets the
  // empty id.
  if (!IsValidShapeDesc(desc) || !Finite(pose.position) || !Finite(pose.rotation) || !Finite(pose.scale)) {
    return {};
  }
  const ColliderId id = Allocate();
  Collider& c = *Find(id);
  c.desc = desc;
  c.pose = pose;
  c.pose.rotation = Normalized(pose.rotation);
  // Creates the Bullet side and, if the description is enabled, enters the world.
  Rebuild(c);
  return id;
}

void BulletPhysicsWorld::DestroyCollider(ColliderId id) {
  Collider* c = Find(id);
  if (!c) return;
  // Leaves the triggers while the collider can still be found, so its user data is available to
  // them.
  triggers_.Leave(id);
  RemoveFromWorld(*c);
  // The object points to the shape, so it goes first.
  c->object.reset();
  c->shape.reset();
  const uint32_t slot = id.index - 1;
  // Keep a tombstone carrying the generation so the next collider of this slot gets a new id.
  auto tombstone = std::make_unique<Collider>();
  tombstone->id = ColliderId{0, id.generation};
  // Destroys the old Collider; `c` must not be used after this.
  slots_[slot] = std::move(tombstone);
  freeSlots_.push_back(slot);
}

bool BulletPhysicsWorld::Contains(ColliderId id) const { return Find(id) != nullptr; }

void BulletPhysicsWorld::SetPose(ColliderId id, const PhysicsPose& pose) {
  Collider* c = Find(id);
  if (!c || !Finite(pose.position) || !Finite(pose.rotation) || !Finite(pose.scale)) return;
  PhysicsPose next = pose;
  next.rotation = Normalized(pose.rotation);
  // Writing back the pose a collider already has does nothing, so a sleeping body is not woken by
  // it.
  if (SamePose(next, CurrentPose(*c))) return;
  // The scale is built into the shape's measures, so a new scale needs a new shape, while a move
  // or turn does not.
  const bool rescaled = next.scale != c->pose.scale;
  c->pose = next;
  if (rescaled) {
    Rebuild(*c);
  } else {
    PlaceObject(*c);
  }
}

PhysicsPose BulletPhysicsWorld::GetPose(ColliderId id) const {
  const Collider* c = Find(id);
  return c ? CurrentPose(*c) : PhysicsPose{};
}

void BulletPhysicsWorld::SetShape(ColliderId id, const ColliderDesc& shape) {
  Collider* c = Find(id);
  if (!c || c->isCharacter) return;
  // Rebuild places the new object at the stored pose; without this a fallen body would jump back
  // to where it was last set.
  SyncPose(*c);
  // Only the geometry is taken over; layer, trigger state, user data and enabled state stay as
  // they are. A refused geometry leaves the old shape in place.
  ColliderDesc next = c->desc;
  next.shape = shape.shape;
  next.center = shape.center;
  next.size = shape.size;
  next.radius = shape.radius;
  next.height = shape.height;
  if (!IsValidShapeDesc(next)) return;
  c->desc = next;
  Rebuild(*c);
}

ColliderDesc BulletPhysicsWorld::GetDesc(ColliderId id) const {
  const Collider* c = Find(id);
  return c ? c->desc : ColliderDesc{};
}

// The Bullet object is kept while disabled and only leaves the world, so shape and body settings
// survive until it is enabled again.
void BulletPhysicsWorld::SetEnabled(ColliderId id, bool enabled) {
  Collider* c = Find(id);
  if (!c || c->desc.enabled == enabled) return;
  c->desc.enabled = enabled;
  if (c->isCharacter) c->character.enabled = enabled;
  if (enabled) {
    AddToWorld(*c);
  } else {
    // Before the removal, so that contacts end now instead of at the next trigger update.
    triggers_.Leave(id);
    RemoveFromWorld(*c);
  }
}

bool BulletPhysicsWorld::IsEnabled(ColliderId id) const {
  const Collider* c = Find(id);
  return c && c->desc.enabled;
}

void BulletPhysicsWorld::SetTrigger(ColliderId id, bool isTrigger) {
  Collider* c = Find(id);
  if (!c || c->isCharacter || c->desc.isTrigger == isTrigger) return;
  c->desc.isTrigger = isTrigger;
  int flags = c->object->getCollisionFlags();
  if (isTrigger) {
    flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  } else {
    flags &= ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
  }
  c->object->setCollisionFlags(flags);
  // The flag alone does not touch pairs already stored; the pair filter has to judge them again.
  Reinsert(*c);
}

bool BulletPhysicsWorld::IsTrigger(ColliderId id) const {
  const Collider* c = Find(id);
  return c && c->desc.isTrigger;
}

void BulletPhysicsWorld::SetLayer(ColliderId id, int layer) {
  Collider* c = Find(id);
  if (!c || !ValidLayer(layer) || c->desc.layer == layer) return;
  c->desc.layer = layer;
  if (c->isCharacter) c->character.layer = layer;
  // The layer decides which pairs collide, so existing ones must be judged anew.
  Reinsert(*c);
}

int BulletPhysicsWorld::GetLayer(ColliderId id) const {
  const Collider* c = Find(id);
  return c ? c->desc.layer : 0;
}

void BulletPhysicsWorld::SetUserData(ColliderId id, void* userData) {
  if (Collider* c = Find(id)) {
    c->desc.userData = userData;
    if (c->isCharacter) c->character.userData = userData;
  }
}

void* BulletPhysicsWorld::GetUserData(ColliderId id) const {
  const Collider* c = Find(id);
  return c ? c->desc.userData : nullptr;
}

Bounds BulletPhysicsWorld::GetBounds(ColliderId id) const {
  const Collider* c = Find(id);
  if (!c) return {};
  // A dynamic body is measured where Bullet has moved it, the others at their stored pose.
  return ShapeBounds(c->sized, c->IsDynamic() ? c->object->getWorldTransform() : ShapeTransform(*c));
}

// --- Rigid bodies --------------------------------------------------------------------------

bool BulletPhysicsWorld::AddRigidBody(ColliderId id, const RigidBodyDesc& desc) {
  // Calling this on a collider that already has a body replaces the settings; a dynamic one keeps
  // its velocity.
  Collider* c = Find(id);
  if (!c || c->isCharacter) return false;
  SyncPose(*c);
  c->hasBody = true;
  c->body = desc;
  Rebuild(*c);
  return true;
}

void BulletPhysicsWorld::RemoveRigidBody(ColliderId id) {
  Collider* c = Find(id);
  if (!c || !c->hasBody) return;
  // Keeps the collider where the simulation left it after the body is gone.
  SyncPose(*c);
  c->hasBody = false;
  Rebuild(*c);
}

bool BulletPhysicsWorld::HasRigidBody(ColliderId id) const {
  const Collider* c = Find(id);
  return c && c->hasBody;
}

RigidBodyDesc BulletPhysicsWorld::GetRigidBody(ColliderId id) const {
  const Collider* c = Find(id);
  return c && c->hasBody ? c->body : RigidBodyDesc{};
}

void BulletPhysicsWorld::SetMass(ColliderId id, float mass) {
  Collider* c = Find(id);
  if (!c || !c->hasBody || !Finite(mass) || c->body.mass == mass) return;
  // The stored value is the clamped one, so setting 0 gives a mass of 0.0001.
  c->body.mass = std::clamp(mass, MIN_MASS, MAX_MASS);
  // For a kinematic body the mass is only stored; Rebuild applies it when the body becomes
  // dynamic.
  if (c->IsDynamic()) {
    btVector3 inertia(0, 0, 0);
    c->shape->calculateLocalInertia(c->body.mass, inertia);
    c->Body()->setMassProps(c->body.mass, inertia);
    // The world-space inertia is derived from the mass properties and has to be refreshed after
    // they change.
    c->Body()->updateInertiaTensor();
  }
}

void BulletPhysicsWorld::SetUseGravity(ColliderId id, bool useGravity) {
  Collider* c = Find(id);
  if (!c || !c->hasBody || c->body.useGravity == useGravity) return;
  c->body.useGravity = useGravity;
  btRigidBody* body = c->Body();
  // The flag decides about later changes of the world's gravity, the call further down about the
  // gravity acting now; both must agree.
  if (useGravity) {
    body->setFlags(body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
  } else {
    body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  }
  if (c->IsDynamic()) {
    body->setGravity(useGravity ? ToBt(gravity_) : btVector3(0, 0, 0));
    body->activate(true);
  }
}

void BulletPhysicsWorld::SetKinematic(ColliderId id, bool isKinematic) {
  Collider* c = Find(id);
  if (!c || !c->hasBody || c->body.isKinematic == isKinematic) return;
  // Taken while the Bullet object is still of the old kind, so a body turning kinematic stays
  // where it had fallen to.
  SyncPose(*c);
  c->body.isKinematic = isKinematic;
  // Mass, inertia and collision flags all differ between the two kinds, so the object is made
  // anew.
  Rebuild(*c);
}

void BulletPhysicsWorld::SetDetectCollisions(ColliderId id, bool detectCollisions) {
  Collider* c = Find(id);
  if (!c || !c->hasBody || c->body.detectCollisions == detectCollisions) return;
  c->body.detectCollisions = detectCollisions;
  // Turning detection off must drop the pairs already stored, and turning it on must find them
  // again.
  Reinsert(*c);
}

void BulletPhysicsWorld::SetConstraints(ColliderId id, uint32_t constraints) {
  Collider* c = Find(id);
  if (!c || !c->hasBody) return;
  c->body.constraints = constraints;
  // Kinematic bodies only store the bits; Rebuild applies them when they become dynamic.
  if (c->IsDynamic()) {
    c->Body()->setLinearFactor(AxisFactor(constraints, FREEZE_POSITION_X, FREEZE_POSITION_Y, FREEZE_POSITION_Z));
    c->Body()->setAngularFactor(AxisFactor(constraints, FREEZE_ROTATION_X, FREEZE_ROTATION_Y, FREEZE_ROTATION_Z));
  }
}

void BulletPhysicsWorld::SetDrag(ColliderId id, float drag, float angularDrag) {
  Collider* c = Find(id);
  if (!c || !c->hasBody || !Finite(drag) || !Finite(angularDrag)) return;
  // Stored as given; only Bullet gets the values limited to 0 to 1.
  c->body.drag = drag;
  c->body.angularDrag = angularDrag;
  c->Body()->setDamping(std::clamp(drag, 0.0f, 1.0f), std::clamp(angularDrag, 0.0f, 1.0f));
}

Vector3 BulletPhysicsWorld::GetVelocity(ColliderId id) const {
  const Collider* c = Find(id);
  return c && c->hasBody ? ToGlm(c->Body()->getLinearVelocity()) : Vector3(0.0f);
}

void BulletPhysicsWorld::SetVelocity(ColliderId id, Vector3 velocity) {
  Collider* c = Find(id);
  if (!c || !c->IsDynamic() || !Finite(velocity)) return;
  // Setting a velocity bypasses Bullet's axis factors, so they are applied by hand: (3, 5, 0) with
  // y frozen becomes (3, 0, 0).
  c->Body()->setLinearVelocity(ToBt(velocity) * c->Body()->getLinearFactor());
  c->Body()->activate(true);
}

Vector3 BulletPhysicsWorld::GetAngularVelocity(ColliderId id) const {
  const Collider* c = Find(id);
  return c && c->hasBody ? ToGlm(c->Body()->getAngularVelocity()) : Vector3(0.0f);
}

void BulletPhysicsWorld::SetAngularVelocity(ColliderId id, Vector3 velocity) {
  Collider* c = Find(id);
  if (!c || !c->IsDynamic() || !Finite(velocity)) return;
  // Frozen rotation axes are zeroed here for the same reason as in SetVelocity.
  c->Body()->setAngularVelocity(ToBt(velocity) * c->Body()->getAngularFactor());
  c->Body()->activate(true);
}

void BulletPhysicsWorld::AddForce(ColliderId id, Vector3 force, ForceMode mode) {
  Collider* c = Find(id);
  if (!c || !c->IsDynamic() || !Finite(force)) return;
  btRigidBody* body = c->Body();
  const btVector3 f = ToBt(force);
  switch (mode) {
    case ForceMode::Force: body->applyCentralForce(f); break;
    // Multiplying by the mass cancels Bullet's division by it: acceleration 3 on mass 2 is force
    // 6, which again gives 3.
    case ForceMode::Acceleration: body->applyCentralForce(f * c->body.mass); break;
    // Changes the velocity at once by impulse over mass, while the two force modes act over the
    // next step.
    case ForceMode::Impulse: body->applyCentralImpulse(f); break;
    case ForceMode::VelocityChange:
      // Independent of mass. The force and impulse calls apply the axis factor themselves; a
      // direct velocity change does not.
      body->setLinearVelocity(body->getLinearVelocity() + f * body->getLinearFactor());
      break;
  }
  // A sleeping body would not be moved by the step, so it is woken.
  body->activate(true);
}

// --- Character controllers -----------------------------------------------------------------

ColliderId BulletPhysicsWorld::CreateCharacter(const CharacterDesc& desc, const PhysicsPose& pose) {
  const ColliderDesc capsule = CapsuleOf(desc);
  if (!IsValidShapeDesc(capsule) || !Finite(desc.stepOffset) || !Finite(desc.slopeLimit) ||
      !Finite(desc.skinWidth) || !Finite(pose.position) || !Finite(pose.rotation) || !Finite(pose.scale)) {
    return {};
  }
  const ColliderId id = Allocate();
  Collider& c = *Find(id);
  // Set before Rebuild, which chooses the upright transform and the kinematic flag by it.
  c.isCharacter = true;
  c.character = desc;
  c.desc = capsule;
  c.pose = pose;
  c.pose.rotation = Normalized(pose.rotation);
  Rebuild(c);
  return id;
}

bool BulletPhysicsWorld::IsCharacter(ColliderId id) const {
  const Collider* c = Find(id);
  return c && c->isCharacter;
}

void BulletPhysicsWorld::SetCharacterDesc(ColliderId id, const CharacterDesc& desc) {
  Collider* c = Find(id);
  if (!c || !c->isCharacter) return;
  const ColliderDesc capsule = CapsuleOf(desc);
  if (!IsValidShapeDesc(capsule) || !Finite(desc.stepOffset) || !Finite(desc.slopeLimit) ||
      !Finite(desc.skinWidth)) {
    return;
  }
  // Rebuild takes the object out of the world but does not tell the triggers, so a character being
  // switched off leaves them here.
  if (c->desc.enabled && !desc.enabled) triggers_.Leave(id);
  c->character = desc;
  c->desc = capsule;
  // Position, grounded state and last collision flags carry over to the new capsule.
  Rebuild(*c);
}

CharacterDesc BulletPhysicsWorld::GetCharacterDesc(ColliderId id) const {
  const Collider* c = Find(id);
  return c && c->isCharacter ? c->character : CharacterDesc{};
}

bool BulletPhysicsWorld::BlocksCharacter(const Collider& character, const btCollisionObject& object) const {
  const Collider* other = Owner(object);
  // The character's own object is in the world too and would block its every move if not excluded.
  if (!other || other == &character || !other->inWorld || other->desc.isTrigger) return false;
  if (!other->DetectsCollisions()) return false;
  // Both must agree: the character's own mask and the layer table shared by the whole world.
  return (character.character.collisionMask & LayerMaskOf(other->desc.layer)) != 0 &&
         LayersCollide(character.desc.layer, other->desc.layer);
}

uint32_t BulletPhysicsWorld::MoveCharacter(ColliderId id, Vector3 delta) {
  Collider* c = Find(id);
  // A disabled character does not move, and the flags of its last real move are kept.
  if (!c || !c->isCharacter || !c->inWorld || !Finite(delta)) return COLLIDED_NONE;
  const float length = glm::length(delta);
  // Shortens the move to the limit but keeps its direction.
  if (length > PHYSICS_MAX_DISTANCE) delta *= PHYSICS_MAX_DISTANCE / length;

  CharacterMotionSettings settings;
  settings.radius = c->sized.radius;
  settings.halfHeight = c->sized.halfHeight;
  settings.stepOffset = c->character.stepOffset;
  settings.slopeLimit = c->character.slopeLimit;
  settings.skinWidth = c->character.skinWidth;
  const Collider& self = *c;
  // The filter refers to this collider by reference, which holds because the motion object does
  // not outlive the call.
  CharacterMotion motion(*world_, *c->object, *c->shape, settings,
                         [this, &self](const btCollisionObject& object) { return BlocksCharacter(self, object); });
  // The motion works on the capsule's center, not on the pose.
  const btVector3 start = ShapeTransform(*c).getOrigin();
  const CharacterMotion::Result result = motion.Move(start, ToBt(delta), c->grounded);

  // Only the distance travelled is added, so the offset between pose and capsule center cancels
  // out.
  c->pose.position += ToGlm(result.center - start);
  c->flags = result.flags;
  // Fed back into the next move as its starting state.
  c->grounded = result.grounded;
  PlaceObject(*c);
  return c->flags;
}

bool BulletPhysicsWorld::IsGrounded(ColliderId id) const {
  const Collider* c = Find(id);
  return c && c->isCharacter && c->grounded;
}

uint32_t BulletPhysicsWorld::GetCollisionFlags(ColliderId id) const {
  const Collider* c = Find(id);
  return c && c->isCharacter ? c->flags : COLLIDED_NONE;
}

// --- World settings ------------------------------------------------------------------------

bool BulletPhysicsWorld::LayersCollide(int a, int b) const {
  // Bit b of row a holds the answer. An invalid layer collides with nothing, and the range check
  // also keeps the shift defined.
  return ValidLayer(a) && ValidLayer(b) && (layerMasks_[a] & (1u << b)) != 0;
}

void BulletPhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
  if (!ValidLayer(a) || !ValidLayer(b) || LayersCollide(a, b) == collide) return;
  // Both rows change together, which keeps the table symmetric. For layers 2 and 5, row 2 gets bit
  // 5 (32) and row 5 gets bit 2 (4).
  if (collide) {
    layerMasks_[a] |= 1u << b;
    layerMasks_[b] |= 1u << a;
  } else {
    layerMasks_[a] &= ~(1u << b);
    layerMasks_[b] &= ~(1u << a);
  }
  // Only colliders on one of the two layers can have pairs affected by the change.
  for (auto& slot : slots_) {
    if (slot && slot->inWorld && (slot->desc.layer == a || slot->desc.layer == b)) Reinsert(*slot);
  }
}

bool BulletPhysicsWorld::GetLayerCollision(int a, int b) const { return LayersCollide(a, b); }

uint32_t BulletPhysicsWorld::GetLayerCollisionMask(int layer) const {
  return ValidLayer(layer) ? layerMasks_[layer] : 0u;
}

void BulletPhysicsWorld::SetGravity(Vector3 gravity) {
  if (!Finite(gravity)) return;
  gravity_ = gravity;
  world_->setGravity(ToBt(gravity));
  // The world only updates awake bodies; sleeping ones must not wake up with the old gravity.
  for (auto& slot : slots_) {
    // Covers disabled bodies as well, since their Bullet objects exist outside the world.
    if (slot && slot->IsDynamic() && slot->body.useGravity) {
      slot->Body()->setGravity(ToBt(gravity));
      slot->Body()->activate(true);
    }
  }
}

Vector3 BulletPhysicsWorld::GetGravity() const { return gravity_; }

// The rule behind the pair filter. It does not look at `inWorld`, because pairs are already judged
// while AddToWorld is inserting the object, before that flag is set.
bool BulletPhysicsWorld::SimulationPair(const btCollisionObject& a, const btCollisionObject& b) const {
  const Collider* ca = Owner(a);
  const Collider* cb = Owner(b);
  if (!ca || !cb) return false;
  if (ca->desc.isTrigger || cb->desc.isTrigger) return false;
  if (!ca->DetectsCollisions() || !cb->DetectsCollisions()) return false;
  // Static and kinematic colliders do not push each other, so pairs without a dynamic body would
  // be wasted work.
  if (!ca->IsDynamic() && !cb->IsDynamic()) return false;
  return LayersCollide(ca->desc.layer, cb->desc.layer);
}

// --- Queries -------------------------------------------------------------------------------

bool BulletPhysicsWorld::QueryAccepts(const btCollisionObject& object, uint32_t layerMask,
                                      bool hitTriggers) const {
  const Collider* c = Owner(object);
  // Queries go by the caller's mask alone; the layer collision table plays no part. A collider
  // that passes has an owner, so the code reading the hits need not check for one.
  return c && c->inWorld && (layerMask & LayerMaskOf(c->desc.layer)) != 0 &&
         (hitTriggers || !c->desc.isTrigger);
}

bool BulletPhysicsWorld::QueryWants(const btCollisionObject& object, uint32_t layerMask, bool hitTriggers,
                                    const std::function<bool(void*)>& wanted) const {
  return QueryAccepts(object, layerMask, hitTriggers) && wanted(Owner(object)->desc.userData);
}

namespace {

// Lets the Bullet callbacks below ask the world's private rules. The functions put in here capture
// locals by reference and are valid only during their query.
struct QueryFilter {
  std::function<bool(const btCollisionObject&)> accepts;
};

// The collision object behind a broadphase leaf.
const btCollisionObject& LeafObject(const btDbvtNode& leaf) {
  return *static_cast<const btCollisionObject*>(static_cast<const btBroadphaseProxy*>(leaf.data)->m_clientObject);
}

struct RayCallback : btCollisionWorld::RayResultCallback {
  using Hit = BulletPhysicsWorld::RayHit;
  const QueryFilter* filter = nullptr;
  // False keeps the nearest hit only, true collects each one.
  bool all = false;
  std::vector<Hit> hits;

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter->accepts(*static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
    // Bullet says whether the normal is already in world space; if not, the object's rotation
    // turns it there.
    const btVector3 normal = normalInWorldSpace
                                 ? result.m_hitNormalLocal
                                 : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    if (all) {
      hits.push_back({result.m_hitFraction, result.m_collisionObject, normal});
      // The fraction stays at its initial value, so Bullet does not shorten the ray and goes on to
      // report colliders farther away.
      return m_closestHitFraction;
    }
    // The returned fraction shortens the ray, and Bullet then reports only nearer hits, so the
    // latest one replaces the earlier.
    hits.assign(1, {result.m_hitFraction, result.m_collisionObject, normal});
    m_closestHitFraction = result.m_hitFraction;
    m_collisionObject = result.m_collisionObject;
    return m_closestHitFraction;
  }
};

// Keeps the nearest collider a moving sphere meets.
struct SphereSweepCallback : btCollisionWorld::ConvexResultCallback {
  const QueryFilter* filter = nullptr;
  const btCollisionObject* object = nullptr;
  btVector3 normal{0, 0, 0};
  btVector3 point{0, 0, 0};

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter->accepts(*static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
    // A collider the sphere already overlaps at the start is not met.
    if (result.m_hitFraction <= 0) return m_closestHitFraction;
    // At equal fractions the collider met first stays.
    if (object && result.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
    m_closestHitFraction = result.m_hitFraction;
    object = result.m_hitCollisionObject;
    normal = normalInWorldSpace ? result.m_hitNormalLocal
                                : object->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    // Bullet's sweep delivers this point in world space whatever its name says, so unlike the
    // normal it needs no turning.
    point = result.m_hitPointLocal;
    return m_closestHitFraction;
  }
};

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
  const QueryFilter* filter = nullptr;
  const btCollisionObject* query = nullptr;
  std::vector<const btCollisionObject*> found;

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter->accepts(*static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                           const btCollisionObjectWrapper* b, int, int) override {
    // Close but separate shapes are dropped here by the same limit as in trigger contacts.
    if (point.getDistance() > TOUCH_DISTANCE) return 0;
    // The query object can be on either side of a contact, so the other one is picked. A collider
    // with several contact points is added several times.
    found.push_back(a->getCollisionObject() == query ? b->getCollisionObject() : a->getCollisionObject());
    return 0;
  }
};

// A collider's box in the broadphase may lag its shape by what it moved since the box was last
// refitted (a simulated body moves after the boxes of its step); a subtree is skipped only when
// the ray enters its box further than this beyond the nearest hit so far.
constexpr btScalar NEAREST_HIT_SLACK = 1.0f;
// A fan's box around its rays is widened by this, so rounding cannot leave out a box a ray enters.
constexpr btScalar FAN_BOX_SLACK = 0.05f;

// Bullet's ray cast against a convex shape stops once within 1 cm of its surface (its squared
// tolerance is 1e-4); a round shape further than this from a ray cannot be reported as hit.
constexpr btScalar ROUND_SHAPE_SLACK = 0.05f;

// Squared distance between the segments p0-p1 and q0-q1 (either may be a point).
btScalar SegmentDistance2(const btVector3& p0, const btVector3& p1, const btVector3& q0, const btVector3& q1) {
  constexpr btScalar TINY = btScalar(1e-12);
  const btVector3 d1 = p1 - p0, d2 = q1 - q0, r = p0 - q0;
  const btScalar a = d1.length2(), e = d2.length2(), f = d2.dot(r);
  btScalar s = 0, t = 0;
  if (a <= TINY && e <= TINY) return r.length2();
  if (a <= TINY) {
    t = btClamped(f / e, btScalar(0), btScalar(1));
  } else {
    const btScalar c = d1.dot(r);
    if (e <= TINY) {
      s = btClamped(-c / a, btScalar(0), btScalar(1));
    } else {
      const btScalar b = d1.dot(d2), denominator = a * e - b * b;
      s = denominator > 0 ? btClamped((b * f - c * e) / denominator, btScalar(0), btScalar(1)) : btScalar(0);
      t = (b * s + f) / e;
      if (t < 0) {
        t = 0;
        s = btClamped(-c / a, btScalar(0), btScalar(1));
      } else if (t > 1) {
        t = 1;
        s = btClamped((b - c) / a, btScalar(0), btScalar(1));
      }
    }
  }
  return (p0 + d1 * s - (q0 + d2 * t)).length2();
}

// One ray set up as btCollisionWorld::rayTest sets it up, and its tests of broadphase boxes and
// leaves, so that a walk of the trees in Bullet's order tests the same colliders the same way and
// the same collider wins, ties included.
struct BroadphaseRay {
  btVector3 from, to, inverse;
  unsigned int signs[3];
  btScalar length;
  btTransform fromTrans, toTrans;

  BroadphaseRay(const btVector3& rayFrom, const btVector3& rayTo) : from(rayFrom), to(rayTo) {
    btVector3 dir = to - from;
    dir.normalize();
    for (int i = 0; i < 3; ++i) {
      inverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
      signs[i] = inverse[i] < btScalar(0);
    }
    length = dir.dot(to - from);
    fromTrans.setIdentity();
    fromTrans.setOrigin(from);
    toTrans.setIdentity();
    toTrans.setOrigin(to);
  }

  // Whether the ray, up to `fraction` of its length, passes close enough to a sphere or capsule for
  // Bullet's cast to report a hit on it there; always true for other shapes. The ray's nearest
  // approach to the shape's core (a point or a segment) is compared with the radius plus
  // ROUND_SHAPE_SLACK: only shapes the cast would miss, or meet no nearer than the nearest hit so
  // far, are passed over, and the cast itself still gives every hit.
  bool MayMeetRoundShape(const btCollisionObject& object, btScalar fraction) const {
    const btCollisionShape* shape = object.getCollisionShape();
    const btTransform& pose = object.getWorldTransform();
    btVector3 core0 = pose.getOrigin(), core1 = core0;
    btScalar radius;
    switch (shape->getShapeType()) {
      case SPHERE_SHAPE_PROXYTYPE: radius = static_cast<const btSphereShape*>(shape)->getRadius(); break;
      case CAPSULE_SHAPE_PROXYTYPE: {
        const auto* capsule = static_cast<const btCapsuleShape*>(shape);
        radius = capsule->getRadius();
        const btVector3 half = pose.getBasis().getColumn(capsule->getUpAxis()) * capsule->getHalfHeight();
        core0 -= half;
        core1 += half;
        break;
      }
      default: return true;
    }
    const btScalar reach = radius + ROUND_SHAPE_SLACK;
    return SegmentDistance2(from, from + (to - from) * fraction, core0, core1) <= reach * reach;
  }

  // Whether the ray enters the node's box no further than the nearest hit so far: nothing in a
  // box it enters beyond that could be nearer.
  bool MayHitNearer(const btDbvtNode& node, const btCollisionWorld::RayResultCallback& callback) const {
    btScalar enter;
    return Enters(node, enter) && enter <= callback.m_closestHitFraction * length + NEAREST_HIT_SLACK;
  }

  // Whether the ray enters the node's box; `enter`: how far along it does.
  bool Enters(const btDbvtNode& node, btScalar& enter) const {
    const btVector3 bounds[2] = {node.volume.Mins(), node.volume.Maxs()};
    enter = 1;
    return btRayAabb2(from, inverse, signs, bounds, enter, 0, length);
  }

  void TestLeaf(const btDbvtNode& leaf, btCollisionWorld::RayResultCallback& callback) const {
    auto* object = const_cast<btCollisionObject*>(&LeafObject(leaf));
    if (!callback.needsCollision(object->getBroadphaseHandle())) return;
    if (!MayMeetRoundShape(*object, callback.m_closestHitFraction)) return;
    btCollisionWorld::rayTestSingle(fromTrans, toTrans, object, object->getCollisionShape(),
                                    object->getWorldTransform(), callback);
  }
};

// The nearest hit along from -> to, as btCollisionWorld::rayTest reports it to a nearest-hit
// callback (see BroadphaseRay). A subtree whose box the ray enters beyond the nearest hit so far
// is skipped; a long ray through a crowd then tests only what lies before its first hit.
//
// With `wants`, nothing is cast until the ray enters the box of a leaf whose collider it takes
// (the nearest hit lies on a leaf the ray enters: with none of those, the answer is none of them,
// and false is returned). The leaves met before that one are then cast in the order met, each
// still checked against the nearest hit so far: the same leaves are cast in the same order as
// in a walk that casts from the start (a subtree that walk would skip holds only leaves this one
// skips), so the hit is the same.
template <typename Wants = std::nullptr_t>
bool NearestRayTest(const btDbvtBroadphase& broadphase, const btVector3& from, const btVector3& to,
                    btCollisionWorld::RayResultCallback& callback, const Wants& wants = nullptr) {
  const BroadphaseRay ray(from, to);
  thread_local std::vector<const btDbvtNode*> stack, held;
  bool open = true;
  if constexpr (!std::is_same_v<Wants, std::nullptr_t>) open = false;
  held.clear();
  for (const btDbvt& tree : broadphase.m_sets) {
    if (!tree.m_root) continue;
    stack.assign(1, tree.m_root);
    while (!stack.empty()) {
      if (callback.m_closestHitFraction == btScalar(0)) return true;  // nothing can be nearer
      const btDbvtNode* node = stack.back();
      stack.pop_back();
      if (!ray.MayHitNearer(*node, callback)) continue;
      if (node->isinternal()) {
        stack.push_back(node->childs[0]);
        stack.push_back(node->childs[1]);
      } else if (open) {
        ray.TestLeaf(*node, callback);
      } else if constexpr (!std::is_same_v<Wants, std::nullptr_t>) {
        held.push_back(node);
        if (!wants(LeafObject(*node))) continue;
        open = true;
        for (const btDbvtNode* leaf : held) {
          if (callback.m_closestHitFraction == btScalar(0)) return true;
          if (ray.MayHitNearer(*leaf, callback)) ray.TestLeaf(*leaf, callback);
        }
      }
    }
  }
  return open;
}

// The broadphase leaves whose boxes overlap `box`, in the order a walk of the trees as in
// NearestRayTest meets them: a ray inside the box meets the same leaves in the same order.
void LeavesInTree(const btDbvt& tree, const btDbvtVolume& box, std::vector<const btDbvtNode*>& out) {
  if (!tree.m_root) return;
  thread_local std::vector<const btDbvtNode*> stack;
  stack.assign(1, tree.m_root);
  while (!stack.empty()) {
    const btDbvtNode* node = stack.back();
    stack.pop_back();
    if (!Intersect(node->volume, box)) continue;
    if (node->isinternal()) {
      stack.push_back(node->childs[0]);
      stack.push_back(node->childs[1]);
    } else {
      out.push_back(node);
    }
  }
}

void LeavesInBox(const btDbvtBroadphase& broadphase, const btDbvtVolume& box, std::vector<const btDbvtNode*>& out) {
  out.clear();
  for (const btDbvt& tree : broadphase.m_sets) LeavesInTree(tree, box, out);
}

// The slots of the colliders behind broadphase leaves (the world's query object has none).
void AppendSlots(const std::vector<const btDbvtNode*>& leaves, std::vector<int>& out) {
  for (const btDbvtNode* leaf : leaves) {
    const int slot = LeafObject(*leaf).getUserIndex();
    if (slot >= 0) out.push_back(slot);
  }
}

// Unit direction and clamped length of a query, or nothing when either is unusable.
bool PrepareCast(Vector3 origin, Vector3 direction, float maxDistance, btVector3* unit, btScalar* length) {
  // An infinite distance is allowed and is cut to the world limit below; NaN, zero and negative
  // ones are refused.
  if (!Finite(origin) || !Finite(direction) || std::isnan(maxDistance) || !(maxDistance > 0)) return false;
  const float size = glm::length(direction);
  // Too short a direction cannot be normalized reliably. The comparison is written so that it
  // would refuse NaN as well.
  if (!(size > 1e-8f)) return false;
  *unit = ToBt(direction / size);
  *length = std::min(maxDistance, PHYSICS_MAX_DISTANCE);
  return true;
}

}  // namespace

std::optional<RaycastHit> BulletPhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance,
                                                      uint32_t layerMask, bool hitTriggers,
                                                      const std::function<bool(void*)>& wanted) const {
  btVector3 unit;
  btScalar length;
  if (!PrepareCast(origin, direction, maxDistance, &unit, &length)) return std::nullopt;
  const QueryFilter filter{[&](const btCollisionObject& o) { return QueryAccepts(o, layerMask, hitTriggers); }};
  RayCallback callback;
  callback.filter = &filter;
  const btVector3 from = ToBt(origin);
  const btVector3 to = from + unit * length;
  const auto& broadphase = static_cast<const btDbvtBroadphase&>(*broadphase_);
  if (!wanted) {
    NearestRayTest(broadphase, from, to, callback);
  } else if (!NearestRayTest(broadphase, from, to, callback, [&](const btCollisionObject& object) {
               return QueryWants(object, layerMask, hitTriggers, wanted);
             })) {
    return std::nullopt;
  }
  return NearestHit(callback.hits, from, unit, length);
}

bool BulletPhysicsWorld::RaycastAny(Vector3 origin, Vector3 direction, float maxDistance, uint32_t layerMask,
                                    bool hitTriggers) const {
  btVector3 unit;
  btScalar length;
  if (!PrepareCast(origin, direction, maxDistance, &unit, &length)) return false;
  const QueryFilter filter{[&](const btCollisionObject& o) { return QueryAccepts(o, layerMask, hitTriggers); }};
  // Walked as Raycast walks it: up to its first hit, the same leaves are met in the same order
  // and cast alike. That hit ends the walk (a nearest fraction of 0 leaves nothing to look for).
  struct FirstHit : RayCallback {
    bool found = false;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult&, bool) override {
      found = true;
      m_closestHitFraction = 0;
      return 0;
    }
  } callback;
  callback.filter = &filter;
  const btVector3 from = ToBt(origin);
  NearestRayTest(static_cast<const btDbvtBroadphase&>(*broadphase_), from, from + unit * length, callback);
  return callback.found;
}

std::optional<RaycastHit> BulletPhysicsWorld::NearestHit(const std::vector<RayHit>& hits, const btVector3& from,
                                                         const btVector3& unit, float length) const {
  if (hits.empty()) return std::nullopt;
  const RayHit& h = hits.front();
  const Collider* c = Owner(*h.object);
  RaycastHit hit;
  hit.distance = h.fraction * length;
  hit.point = ToGlm(from + unit * hit.distance);
  hit.normal = ToGlm(h.normal.length2() > 0 ? h.normal.normalized() : -unit);
  hit.collider = c->id;
  hit.userData = c->desc.userData;
  return hit;
}

std::vector<std::optional<RaycastHit>> BulletPhysicsWorld::RaycastFan(Vector3 origin,
                                                                      const std::vector<Vector3>& directions,
                                                                      float maxDistance, uint32_t layerMask,
                                                                      bool hitTriggers,
                                                                      const std::function<bool(void*)>& wanted) const {
  std::vector<std::optional<RaycastHit>> out(directions.size());
  struct Ray {
    size_t index;
    btVector3 unit;
    btScalar length;
  };
  std::vector<Ray> rays;
  rays.reserve(directions.size());
  const btVector3 from = ToBt(origin);
  btVector3 min = from, max = from;
  for (size_t i = 0; i < directions.size(); ++i) {
    Ray ray{i, {}, 0};
    if (!PrepareCast(origin, directions[i], maxDistance, &ray.unit, &ray.length)) continue;
    const btVector3 to = from + ray.unit * ray.length;
    min.setMin(to);
    max.setMax(to);
    rays.push_back(ray);
  }
  if (rays.empty()) return out;
  // One walk of the trees finds every leaf any of the rays could enter; each ray then tests the
  // leaves its own walk would have met, in the same order.
  const btVector3 slack(FAN_BOX_SLACK, FAN_BOX_SLACK, FAN_BOX_SLACK);
  thread_local std::vector<const btDbvtNode*> leaves;
  LeavesInBox(static_cast<const btDbvtBroadphase&>(*broadphase_), btDbvtVolume::FromMM(min - slack, max + slack),
              leaves);
  const QueryFilter filter{[&](const btCollisionObject& o) { return QueryAccepts(o, layerMask, hitTriggers); }};
  // Every ray's nearest hit is on one of these leaves: with no wanted collider among them, none is.
  if (wanted && std::none_of(leaves.begin(), leaves.end(), [&](const btDbvtNode* leaf) {
        return QueryWants(LeafObject(*leaf), layerMask, hitTriggers, wanted);
      }))
    return out;
  for (size_t k = 0; k < rays.size(); ++k) {
    const Ray& r = rays[k];
    // A direction given twice (a fan's closing edge) has the same answer.
    const auto same = std::find_if(rays.begin(), rays.begin() + long(k),
                                   [&](const Ray& e) { return directions[e.index] == directions[r.index]; });
    if (same != rays.begin() + long(k)) {
      out[r.index] = out[same->index];
      continue;
    }
    RayCallback callback;
    callback.filter = &filter;
    const BroadphaseRay ray(from, from + r.unit * r.length);
    for (const btDbvtNode* leaf : leaves) {
      if (callback.m_closestHitFraction == btScalar(0)) break;
      if (ray.MayHitNearer(*leaf, callback)) ray.TestLeaf(*leaf, callback);
    }
    out[r.index] = NearestHit(callback.hits, from, r.unit, r.length);
  }
  return out;
}

std::vector<RaycastHit> BulletPhysicsWorld::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                                       uint32_t layerMask, bool hitTriggers) const {
  std::vector<RaycastHit> hits;
  btVector3 unit;
  btScalar length;
  if (!PrepareCast(origin, direction, maxDistance, &unit, &length)) return hits;
  const QueryFilter filter{[&](const btCollisionObject& o) { return QueryAccepts(o, layerMask, hitTriggers); }};
  RayCallback callback;
  callback.filter = &filter;
  callback.all = true;
  const btVector3 from = ToBt(origin);
  world_->rayTest(from, from + unit * length, callback);
  for (const RayCallback::Hit& h : callback.hits) {
    const Collider* c = Owner(*h.object);
    RaycastHit hit;
    hit.distance = h.fraction * length;
    hit.point = ToGlm(from + unit * hit.distance);
    hit.normal = ToGlm(h.normal.length2() > 0 ? h.normal.normalized() : -unit);
    hit.collider = c->id;
    hit.userData = c->desc.userData;
    hits.push_back(hit);
  }
  // Bullet reports hits in the order of its tree, not by distance. Ties are settled by id so that
  // the order is repeatable.
  std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
    return a.distance != b.distance ? a.distance < b.distance : a.collider < b.collider;
  });
  return hits;
}

std::optional<RaycastHit> BulletPhysicsWorld::SphereCast(Vector3 origin, float radius, Vector3 direction,
                                                         float maxDistance, uint32_t layerMask,
                                                         bool hitTriggers) const {
  btVector3 unit;
  btScalar length;
  if (!Finite(radius) || radius < 0 || !PrepareCast(origin, direction, maxDistance, &unit, &length)) {
    return std::nullopt;
  }
  if (radius <= 1e-6f) return Raycast(origin, direction, maxDistance, layerMask, hitTriggers, {});
  const QueryFilter filter{[&](const btCollisionObject& o) { return QueryAccepts(o, layerMask, hitTriggers); }};
  SphereSweepCallback callback;
  callback.filter = &filter;
  btSphereShape sphere(radius);
  btTransform from, to;
  from.setIdentity();
  to.setIdentity();
  from.setOrigin(ToBt(origin));
  to.setOrigin(ToBt(origin) + unit * length);
  world_->convexSweepTest(&sphere, from, to, callback, 0);
  if (!callback.object) return std::nullopt;
  const Collider* c = Owner(*callback.object);
  RaycastHit hit;
  hit.distance = callback.m_closestHitFraction * length;
  hit.point = ToGlm(callback.point);
  hit.normal = ToGlm(callback.normal.length2() > 0 ? callback.normal.normalized() : -unit);
  hit.collider = c->id;
  hit.userData = c->desc.userData;
  return hit;
}

std::vector<ColliderId> BulletPhysicsWorld::OverlapSphere(Vector3 center, float radius, uint32_t layerMask,
                                                          bool hitTriggers) const {
  std::vector<ColliderId> ids;
  if (!Finite(center) || !Finite(radius) || radius < 0) return ids;
  const QueryFilter filter{[&](const btCollisionObject& o) { return QueryAccepts(o, layerMask, hitTriggers); }};
  // Reuses the shared query sphere even though the method is const, so two calls must not run at
  // the same time. A radius of 0 is raised to a tiny one that Bullet can test.
  querySphere_->setUnscaledRadius(std::max(radius, 1e-4f));
  btTransform at;
  at.setIdentity();
  at.setOrigin(ToBt(center));
  queryObject_->setWorldTransform(at);
  OverlapCallback callback;
  callback.filter = &filter;
  callback.query = queryObject_.get();
  world_->contactTest(queryObject_.get(), callback);
  for (const btCollisionObject* object : callback.found) ids.push_back(Owner(*object)->id);
  // Sorting brings repeated ids together, which unique needs: 3, 1, 3 becomes 1, 3, 3 and then 1,
  // 3.
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  return ids;
}

// --- Simulation ----------------------------------------------------------------------------

void BulletPhysicsWorld::Step(float dt) {
  // Zero substeps make Bullet advance once by exactly `dt` instead of splitting the time into
  // fixed steps.
  if (Finite(dt) && dt > 0) world_->stepSimulation(dt, 0, dt);
  // Runs even when no time passes, so colliders moved by hand still enter and leave triggers.
  UpdateTriggers();
}

std::vector<TriggerEvent> BulletPhysicsWorld::TakeTriggerEvents() { return triggers_.Take(); }

bool BulletPhysicsWorld::Touching(btCollisionObject& a, btCollisionObject& b) {
  // Shapes sunk well into each other need no penetration solver to tell that they touch.
  if (CoresSurelyOverlap(*a.getCollisionShape(), a.getWorldTransform(), *b.getCollisionShape(), b.getWorldTransform()))
    return true;
  TouchCallback callback;
  world_->contactPairTest(&a, &b, callback);
  return callback.touching;
}

// The remembered result of one pair, along with the shapes and places it was computed for.
struct BulletPhysicsWorld::TouchTest {
  uint64_t triggerGeneration = 0, otherGeneration = 0;
  btTransform triggerAt, otherAt;
  bool touching = false;
  uint64_t step = 0;  // the last step that looked at this pair
};

// The contact test of a trigger and another collider, reused while both stand where they stood
// at the last test with the same shapes (the test depends on nothing else).
bool BulletPhysicsWorld::TouchingCached(const Collider& trigger, const Collider& other, uint64_t key) {
  // Creates an empty entry for a new pair; its step of 0 forces the first test.
  TouchTest& test = touchTests_[key];
  const btTransform& a = trigger.object->getWorldTransform();
  const btTransform& b = other.object->getWorldTransform();
  // Transforms are compared exactly, so a moving body is tested at each step while resting pairs
  // cost only this comparison.
  if (test.step == 0 || test.triggerGeneration != trigger.generation || test.otherGeneration != other.generation ||
      !(test.triggerAt == a) || !(test.otherAt == b)) {
    test.touching = Touching(*trigger.object, *other.object);
    test.triggerGeneration = trigger.generation;
    test.otherGeneration = other.generation;
    test.triggerAt = a;
    test.otherAt = b;
  }
  // Marked even when the old result is reused, or the cleanup in UpdateTriggers would drop the
  // entry.
  test.step = triggerSteps_;
  return test.touching;
}

void BulletPhysicsWorld::UpdateTriggers() {
  ++triggerSteps_;
  auto& broadphase = static_cast<WatchedBroadphase&>(*broadphase_);
  // A leaf of the broadphase's fixed tree keeps its box while it stays there (a collider that moves
  // goes to the dynamic tree, one that rests comes back with a new leaf), so what a trigger's box
  // overlaps in the fixed tree is kept and brought up to date from the leaves that came or went
  // since the last step; only the dynamic tree is searched every step. The candidates are the
  // same as a box query of both trees. A leaf can only have come or gone for a collider whose
  // proxy was made, destroyed or moved out of the fixed tree since, or that was in the dynamic
  // tree at the last step or is now: only those slots are looked at.
  fixedSeen_.resize(slots_.size());
  triggerFixed_.resize(slots_.size());
  fixedChanged_.clear();
  std::vector<int>& look = broadphase.touched;
  look.insert(look.end(), inDynamicTree_.begin(), inDynamicTree_.end());
  inDynamicTree_.clear();
  for (int stage = 0; stage < btDbvtBroadphase::STAGECOUNT; ++stage) {
    for (const btDbvtProxy* proxy = broadphase.m_stageRoots[stage]; proxy; proxy = proxy->links[1]) {
      const int slot = static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserIndex();
      if (slot >= 0) inDynamicTree_.push_back(slot);
    }
  }
  look.insert(look.end(), inDynamicTree_.begin(), inDynamicTree_.end());
  std::sort(look.begin(), look.end());
  look.erase(std::unique(look.begin(), look.end()), look.end());
  for (int lookedAt : look) {
    const size_t slot = size_t(lookedAt);
    if (slot >= slots_.size()) continue;
    const Collider* c = slots_[slot].get();
    const btDbvtNode* leaf = nullptr;
    if (c && c->inWorld && c->object) {
      const auto* proxy = static_cast<const btDbvtProxy*>(c->object->getBroadphaseHandle());
      if (proxy && proxy->stage == btDbvtBroadphase::STAGECOUNT) leaf = proxy->leaf;
    }
    FixedLeaf& seen = fixedSeen_[slot];
    if (leaf == seen.leaf && (!leaf || (leaf->volume.Mins() == seen.min && leaf->volume.Maxs() == seen.max))) continue;
    fixedChanged_.push_back(int(slot));
    seen.leaf = leaf;
    if (leaf) {
      seen.min = leaf->volume.Mins();
      seen.max = leaf->volume.Maxs();
    }
  }
  look.clear();

  thread_local std::vector<const btDbvtNode*> leaves;
  std::vector<TriggerContacts::Pair> touching;
  for (const int triggerSlot : triggerSlots_) {
    const size_t slot = size_t(triggerSlot);
    Collider* trigger = slots_[slot].get();
    TriggerFixed& fixed = triggerFixed_[slot];
    if (!trigger || !trigger->inWorld || !trigger->desc.isTrigger || !trigger->DetectsCollisions()) {
      fixed.valid = false;
      continue;
    }
    btVector3 min, max;
    trigger->object->getCollisionShape()->getAabb(trigger->object->getWorldTransform(), min, max);
    const btDbvtVolume box = btDbvtVolume::FromMM(min, max);
    // The fixed tree is searched with the box grown by a margin, again only once the trigger's
    // box leaves that: a trigger that bobs or walks keeps its list for a while. Its candidates
    // are the listed leaves its own box overlaps (a fixed leaf's box is the one last seen).
    btDbvtVolume searched = btDbvtVolume::FromMM(fixed.min, fixed.max);
    if (!fixed.valid || !searched.Contain(box)) {
      const btVector3 margin(FIXED_SEARCH_MARGIN, FIXED_SEARCH_MARGIN, FIXED_SEARCH_MARGIN);
      fixed.valid = true;
      fixed.min = min - margin;
      fixed.max = max + margin;
      searched = btDbvtVolume::FromMM(fixed.min, fixed.max);
      leaves.clear();
      LeavesInTree(broadphase.m_sets[btDbvtBroadphase::FIXED_SET], searched, leaves);
      fixed.slots.clear();
      AppendSlots(leaves, fixed.slots);
    } else {
      for (int changed : fixedChanged_) {
        std::erase(fixed.slots, changed);
        const FixedLeaf& seen = fixedSeen_[size_t(changed)];
        if (seen.leaf && Intersect(btDbvtVolume::FromMM(seen.min, seen.max), searched)) fixed.slots.push_back(changed);
      }
    }
    candidates_.clear();
    for (int listed : fixed.slots) {
      const FixedLeaf& seen = fixedSeen_[size_t(listed)];
      if (Intersect(btDbvtVolume::FromMM(seen.min, seen.max), box)) candidates_.push_back(listed);
    }
    leaves.clear();
    LeavesInTree(broadphase.m_sets[btDbvtBroadphase::DYNAMIC_SET], box, leaves);
    AppendSlots(leaves, candidates_);
    std::sort(candidates_.begin(), candidates_.end());
    for (int otherSlot : candidates_) {
      if (otherSlot == int(slot)) continue;
      Collider* other = slots_[otherSlot].get();
      if (!other || !other->inWorld || !other->DetectsCollisions()) continue;
      // A pair of triggers is tested once, from the lower slot.
      if (other->desc.isTrigger && otherSlot < int(slot)) continue;
      if (!LayersCollide(trigger->desc.layer, other->desc.layer)) continue;
      const uint64_t key = (uint64_t(slot) << 32) | uint64_t(uint32_t(otherSlot));
      if (TouchingCached(*trigger, *other, key)) touching.emplace_back(trigger->id, other->id);
    }
  }
  std::erase_if(touchTests_, [this](const auto& entry) { return entry.second.step != triggerSteps_; });
  triggers_.Update(std::move(touching));
}

}  // namespace engine

// Returns the interface type, so callers can use the world without including any Bullet header.
std::unique_ptr<IPhysicsWorld> CreateBulletPhysicsWorld() {
  return std::make_unique<engine::BulletPhysicsWorld>();
}
