/*
 * Puts colliders, rigid bodies, characters, spatial queries and triggers behind calls that take a
 * ColliderId and engine structs. A Create call hands out the id that the other calls take, and the
 * private half turns it into a Collider and keeps the matching Bullet object in or out of the
 * world. Step moves the simulation on, and TakeTriggerEvents collects the enter and exit events
 * afterwards. The slot-indexed caches at the end of the class carry over from one trigger update
 * to the next, so a change to how colliders move, get rebuilt or free their slot has to keep them
 * in agreement.
 */
#pragma once
// IPhysicsWorld on Bullet: one btDiscreteDynamicsWorld stepped once per Step, colliders kept in
// slots addressed by ColliderId, trigger contacts found by our own narrow-phase tests.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <LinearMath/btVector3.h>

#include "engine/physics/trigger_contacts.h"
#include "platform/physics.h"

class btBroadphaseInterface;
class btCollisionDispatcher;
class btCollisionObject;
struct btDbvtNode;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btOverlapFilterCallback;
class btSequentialImpulseConstraintSolver;
class btSphereShape;
class btTransform;

namespace engine {

class BulletPhysicsWorld final : public IPhysicsWorld {
 public:
  BulletPhysicsWorld();
  // Defined out of line because the unique_ptr members point to types that are incomplete here.
  // Its body is the last point where slots_ and world_ both exist, since slots_ is declared later
  // and so destroyed first.
  ~BulletPhysicsWorld() override;

  ColliderId CreateCollider(const ColliderDesc& desc, const PhysicsPose& pose) override;
  void DestroyCollider(ColliderId id) override;
  bool Contains(ColliderId id) const override;
  void SetPose(ColliderId id, const PhysicsPose& pose) override;
  PhysicsPose GetPose(ColliderId id) const override;
  void SetShape(ColliderId id, const ColliderDesc& shape) override;
  ColliderDesc GetDesc(ColliderId id) const override;
  void SetEnabled(ColliderId id, bool enabled) override;
  bool IsEnabled(ColliderId id) const override;
  void SetTrigger(ColliderId id, bool isTrigger) override;
  bool IsTrigger(ColliderId id) const override;
  void SetLayer(ColliderId id, int layer) override;
  int GetLayer(ColliderId id) const override;
  void SetUserData(ColliderId id, void* userData) override;
  void* GetUserData(ColliderId id) const override;
  Bounds GetBounds(ColliderId id) const override;

  bool AddRigidBody(ColliderId id, const RigidBodyDesc& desc) override;
  void RemoveRigidBody(ColliderId id) override;
  bool HasRigidBody(ColliderId id) const override;
  RigidBodyDesc GetRigidBody(ColliderId id) const override;
  void SetMass(ColliderId id, float mass) override;
  void SetUseGravity(ColliderId id, bool useGravity) override;
  void SetKinematic(ColliderId id, bool isKinematic) override;
  void SetDetectCollisions(ColliderId id, bool detectCollisions) override;
  void SetConstraints(ColliderId id, uint32_t constraints) override;
  void SetDrag(ColliderId id, float drag, float angularDrag) override;
  Vector3 GetVelocity(ColliderId id) const override;
  void SetVelocity(ColliderId id, Vector3 velocity) override;
  Vector3 GetAngularVelocity(ColliderId id) const override;
  void SetAngularVelocity(ColliderId id, Vector3 velocity) override;
  void AddForce(ColliderId id, Vector3 force, ForceMode mode) override;

  ColliderId CreateCharacter(const CharacterDesc& desc, const PhysicsPose& pose) override;
  bool IsCharacter(ColliderId id) const override;
  void SetCharacterDesc(ColliderId id, const CharacterDesc& desc) override;
  CharacterDesc GetCharacterDesc(ColliderId id) const override;
  // delta is a displacement, not a velocity: walking at 3 m/s for a 0.02 s frame means passing
  // 0.06 m.
  uint32_t MoveCharacter(ColliderId id, Vector3 delta) override;
  bool IsGrounded(ColliderId id) const override;
  uint32_t GetCollisionFlags(ColliderId id) const override;

  void SetLayerCollision(int a, int b, bool collide) override;
  bool GetLayerCollision(int a, int b) const override;
  uint32_t GetLayerCollisionMask(int layer) const override;
  void SetGravity(Vector3 gravity) override;
  Vector3 GetGravity() const override;

  std::optional<RaycastHit> Raycast(Vector3 origin, Vector3 direction, float maxDistance, uint32_t layerMask,
                                    bool hitTriggers, const std::function<bool(void*)>& wanted) const override;
  bool RaycastAny(Vector3 origin, Vector3 direction, float maxDistance, uint32_t layerMask,
                  bool hitTriggers) const override;
  // Default arguments follow the static type of the call, so a call through IPhysicsWorld uses the
  // defaults declared there, not these. Change both together.
  std::vector<std::optional<RaycastHit>> RaycastFan(Vector3 origin, const std::vector<Vector3>& directions,
                                                    float maxDistance, uint32_t layerMask = ALL_LAYERS,
                                                    bool hitTriggers = false,
                                                    const std::function<bool(void*)>& wanted = {}) const override;
  std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                     uint32_t layerMask, bool hitTriggers) const override;
  std::optional<RaycastHit> SphereCast(Vector3 origin, float radius, Vector3 direction,
                                       float maxDistance, uint32_t layerMask,
                                       bool hitTriggers) const override;
  std::vector<ColliderId> OverlapSphere(Vector3 center, float radius, uint32_t layerMask,
                                        bool hitTriggers) const override;

  void Step(float dt) override;
  // Events pile up until taken, so a caller that skips a frame gets them with the next call.
  std::vector<TriggerEvent> TakeTriggerEvents() override;

  struct Collider;

 public:
  // One hit a ray query found (a fraction of the ray's length).
  struct RayHit {
    // For a ray 40 m long, 0.25 is a hit 10 m from the origin.
    float fraction;
    const btCollisionObject* object;
    btVector3 normal;
  };

 private:
  std::optional<RaycastHit> NearestHit(const std::vector<RayHit>& hits, const btVector3& from, const btVector3& unit,
                                       float length) const;

  // Names engine::PairFilter; a class of that name inside an unnamed namespace would be another
  // type and get no access.
  friend class PairFilter;

  Collider* Find(ColliderId id);
  const Collider* Find(ColliderId id) const;
  Collider* Owner(const btCollisionObject& object) const;
  ColliderId Allocate();
  void Rebuild(Collider& c);
  void AddToWorld(Collider& c);
  void RemoveFromWorld(Collider& c);
  void ListTrigger(const Collider& c);
  // Bullet consults the overlap filter when it adds a pair and then keeps the pair. Taking the
  // object out and putting it back drops its pairs, so the filter is asked again.
  void Reinsert(Collider& c);
  void PlaceObject(Collider& c);
  // Bullet puts resting bodies to sleep and doesn't wake them when a static support goes away, so
  // a sleeping crate would hang in the air once its floor was removed.
  void WakeBodiesAround(const btCollisionObject& object);
  // Bullet places a shape by its centre, not by the object's pivot. With a scaled offset of (2, 0,
  // 0), an object at (10, 0, 0) turned 180 degrees about y has its shape centred at (8, 0, 0).
  btTransform ShapeTransform(const Collider& c) const;
  PhysicsPose CurrentPose(const Collider& c) const;
  void SyncPose(Collider& c);
  bool LayersCollide(int a, int b) const;
  bool SimulationPair(const btCollisionObject& a, const btCollisionObject& b) const;
  bool QueryAccepts(const btCollisionObject& object, uint32_t layerMask, bool hitTriggers) const;
  // A query's accepted object whose collider `wanted` takes (told its userData).
  bool QueryWants(const btCollisionObject& object, uint32_t layerMask, bool hitTriggers,
                  const std::function<bool(void*)>& wanted) const;
  bool BlocksCharacter(const Collider& character, const btCollisionObject& object) const;
  bool Touching(btCollisionObject& a, btCollisionObject& b);
  bool TouchingCached(const Collider& trigger, const Collider& other, uint64_t key);
  void UpdateTriggers();

  // The world holds plain pointers to the four objects declared before it and owns none of them.
  // Members are destroyed in reverse order, so keep world_ after them.
  std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  std::unique_ptr<btOverlapFilterCallback> pairFilter_;
  std::unique_ptr<btSphereShape> querySphere_;
  std::unique_ptr<btCollisionObject> queryObject_;

  // Held by pointer so that a Collider keeps its address when the vector grows.
  std::vector<std::unique_ptr<Collider>> slots_;
  std::vector<uint32_t> freeSlots_;
  uint32_t layerMasks_[PHYSICS_LAYER_COUNT];
  // Bullet's own default is -10 on y, so the world has to be given this value.
  Vector3 gravity_{0.0f, -9.81f, 0.0f};
  TriggerContacts triggers_;
  std::vector<int> candidates_;  // scratch for trigger tests
  // By slot: the collider's leaf in the broadphase's fixed tree as the last trigger update saw it.
  struct FixedLeaf {
    const btDbvtNode* leaf = nullptr;
    btVector3 min{0, 0, 0}, max{0, 0, 0};
  };
  std::vector<FixedLeaf> fixedSeen_;
  std::vector<int> fixedChanged_;  // slots whose fixed leaf came, went or changed this step
  // By trigger slot: the fixed-tree colliders overlapping the box searched (the trigger's box
  // grown by a margin when last searched).
  struct TriggerFixed {
    bool valid = false;
    btVector3 min{0, 0, 0}, max{0, 0, 0};
    std::vector<int> slots;
  };
  std::vector<TriggerFixed> triggerFixed_;
  // The last contact test of each trigger pair, kept while neither side moves or is rebuilt.
  struct TouchTest;
  std::unordered_map<uint64_t, TouchTest> touchTests_;
  uint64_t shapeGenerations_ = 0;
  uint64_t triggerSteps_ = 0;
  std::vector<int> dynamicInWorld_;  // slots of the simulated bodies in the world
  // Freed slots are reused, so a low number can arrive late: slot 3 joining {1, 5} belongs in the
  // middle, not at the end.
  std::vector<int> triggerSlots_;    // slots of the triggers in the world, ascending
  // Not the same as dynamicInWorld_: Bullet's dynamic tree holds recently added or moved proxies
  // of either kind, and those that stay still migrate to the fixed tree.
  std::vector<int> inDynamicTree_;   // slots in the broadphase's dynamic tree at the last trigger update
};

}  // namespace engine
