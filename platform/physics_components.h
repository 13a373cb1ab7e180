#pragma once
// Scene components over the physics service: colliders, rigid bodies, the character controller,
// and the queries game code asks (they answer components, not handles).
//
// Colliders follow their objects: poses are pushed to the physics world before each fixed step,
// simulated bodies write theirs back after it, and trigger contacts then reach the components of
// both objects through OnTriggerEnter/OnTriggerExit. Disabling or destroying a collider inside a
// trigger delivers the exits at once, while both sides still exist.
#include <optional>
#include <vector>

#include "platform/physics.h"
#include "platform/scene.h"

class Rigidbody;

class Collider : public Component {
 public:
  bool isTrigger = false;
  Vector3 center{0};

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // World-space bounds of the shape.
  Bounds GetBounds() const;
  void SetTrigger(bool value);
  ColliderId Id() const { return id; }
  Rigidbody* AttachedRigidbody() const;
  // Pushes the object's pose and layer now (after teleporting, say).
  void SyncNow();

 protected:
  virtual ColliderDesc Describe() const = 0;
  // Whether the shape is the same whatever its object's turn (a ball about its own centre): a
  // turn alone then leaves the physics world's copy where it is.
  virtual bool SameAtAnyTurn() const { return false; }
  // The description every shape shares: centre, layer, trigger flag, this collider as user data.
  ColliderDesc DescribeAs(ColliderShape shape) const;
  virtual ColliderId Create(IPhysicsWorld& world, const PhysicsPose& pose);
  friend class PhysicsScene;
  friend class Rigidbody;
  ColliderId id;
  PhysicsPose lastPose;
  uint64_t pushedPoseVersion = 0;  // the transform's pose version when lastPose was compared
  uint64_t pushOrder = 0;  // when the scene took it in: pushes go in this order
  int lastLayer = -1;
  // AttachedRigidbody as found at a structure version and at its tree root's hierarchy version:
  // looked up again only when the root or that root's version moved (nothing else can change it).
  mutable Rigidbody* attachedBody = nullptr;
  mutable uint64_t attachedVersion = 0;
  mutable const Transform* attachedRoot = nullptr;
  mutable uint64_t attachedRootVersion = 0;
  mutable bool attachedKnown = false;
};

class BoxCollider : public Collider {
 public:
  Vector3 size{1};
 protected:
  ColliderDesc Describe() const override;
};

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;
 protected:
  ColliderDesc Describe() const override;
  bool SameAtAnyTurn() const override { return center == Vector3(0); }
};

class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;
 protected:
  ColliderDesc Describe() const override;
};

class Rigidbody : public Component {
 public:
  float mass = 1;
  bool useGravity = true;
  bool isKinematic = false;
  bool detectCollisions = true;
  bool freezeRotation = false;
  float drag = 0;

  void OnEnable() override;
  void OnDisable() override;

  Vector3 Velocity() const;
  void SetVelocity(const Vector3& v);
  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  void SetKinematic(bool value);
  void SetUseGravity(bool value);
  void SetDetectCollisions(bool value);
  // Moves the body with its object at once (teleport).
  void MovePosition(const Vector3& p);
  Collider* GetCollider() const { return collider; }

 private:
  friend class Collider;
  friend class PhysicsScene;
  void Attach();
  RigidBodyDesc Describe() const;
  Collider* collider = nullptr;
};

// An upright capsule moved by Move(delta): slides along walls, climbs steps and slopes.
class CharacterController : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;
  float stepOffset = 0.3f;
  float slopeLimit = 45.0f;
  float skinWidth = 0.02f;

  // Moves by delta and answers the CollisionFlags of the move; the object follows.
  uint32_t Move(const Vector3& delta);
  bool IsGrounded() const;
  uint32_t Flags() const;
  // Teleports the controller with its object.
  void Teleport(const Vector3& position);

 protected:
  ColliderDesc Describe() const override;
  ColliderId Create(IPhysicsWorld& world, const PhysicsPose& pose) override;
  CharacterDesc Character() const;
};

struct RaycastInfo {
  Vector3 point{0};
  Vector3 normal{0};
  float distance = 0;
  Collider* collider = nullptr;
};

class Physics {
 public:
  // With `wanted`, a hit it would refuse may be left out: the ray is not cast when it passes by
  // every collider it accepts.
  static std::optional<RaycastInfo> Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                                            uint32_t layerMask = ALL_LAYERS, bool hitTriggers = false,
                                            bool (*wanted)(const Collider&) = nullptr);
  // Whether Raycast would find a hit, answered sooner (a line of sight).
  static bool RaycastAny(const Vector3& origin, const Vector3& direction, float maxDistance,
                         uint32_t layerMask = ALL_LAYERS, bool hitTriggers = false);
  // Raycast of each direction from one origin, one entry per direction, sharing one search. With
  // `wanted`, entries whose hit it would refuse may stay empty: no ray is cast when the search
  // meets no collider it accepts.
  static std::vector<std::optional<RaycastInfo>> RaycastFan(const Vector3& origin, const std::vector<Vector3>& directions,
                                                            float maxDistance, uint32_t layerMask = ALL_LAYERS,
                                                            bool hitTriggers = false,
                                                            bool (*wanted)(const Collider&) = nullptr);
  static std::vector<RaycastInfo> RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                             uint32_t layerMask = ALL_LAYERS, bool hitTriggers = false);
  static std::optional<RaycastInfo> SphereCast(const Vector3& origin, float radius, const Vector3& direction,
                                               float maxDistance, uint32_t layerMask = ALL_LAYERS,
                                               bool hitTriggers = false);
  static std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, uint32_t layerMask = ALL_LAYERS,
                                              bool hitTriggers = false);
  static void IgnoreLayerCollision(int a, int b, bool ignore = true);
  // The physics world of the current scene world (made on first use).
  static IPhysicsWorld& World();
  // Every enabled collider (for the developer overlay and the navigation bake).
  static std::vector<Collider*> AllColliders();
};
