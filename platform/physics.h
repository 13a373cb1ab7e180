#pragma once
// Physics: colliders (box, sphere, capsule) on layers, rigid bodies, capsule character
// controllers, ray and overlap queries, and trigger contacts reported after each fixed step.
//
// The world is handle based and knows nothing of scene objects: the owner creates a collider,
// pushes its pose whenever its object moves, reads the pose of a simulated body back after each
// step, and keeps whatever it likes in the collider's userData (the owning component).
//
// Trigger contacts: a pair of colliders is in contact while both are enabled, at least one is a
// trigger, their layers collide and their shapes touch or overlap. Static, kinematic and
// dynamic colliders and character controllers all count. Each pair is entered once and left once;
// disabling or destroying either collider leaves its pairs at once (the exit events are queued
// then and taken with the next TakeTriggerEvents).
//
// Everything is deterministic: the same calls in the same order give the same results.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/geometry.h"
#include "platform/math.h"

inline constexpr int PHYSICS_LAYER_COUNT = 32;
inline constexpr uint32_t ALL_LAYERS = 0xFFFFFFFFu;
// Distances and vectors longer than this are clamped (an "infinite" ray reaches this far).
inline constexpr float PHYSICS_MAX_DISTANCE = 100000.0f;

// The mask holding one layer (0..31); other values give an empty mask.
constexpr uint32_t LayerMaskOf(int layer) {
  return layer >= 0 && layer < PHYSICS_LAYER_COUNT ? (1u << layer) : 0u;
}

// Names one collider (or character controller) of a world; the default value names none.
// A destroyed collider's id is never reused for another collider.
struct ColliderId {
  uint32_t index = 0;       // slot + 1; 0 names none
  uint32_t generation = 0;  // distinguishes successive colliders of one slot
  bool IsValid() const { return index != 0; }
  bool operator==(const ColliderId&) const = default;
  auto operator<=>(const ColliderId&) const = default;
};

enum class ColliderShape { Box, Sphere, Capsule };

// A collider's shape in its object's local units; the pose's scale multiplies it.
struct ColliderDesc {
  ColliderShape shape = ColliderShape::Box;
  Vector3 center{0.0f};    // local centre of the shape
  Vector3 size{1.0f};      // box: full size along each local axis
  float radius = 0.5f;     // sphere, capsule (scaled by the largest of the scale's x and z for a capsule)
  float height = 2.0f;     // capsule: end to end along local Y, at least 2 x radius
  int layer = 0;           // 0..31
  bool isTrigger = false;  // reports contacts, never blocks
  bool enabled = true;
  void* userData = nullptr;
};

// Where an object stands: the collider follows it.
struct PhysicsPose {
  Vector3 position{0.0f};
  Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
  Vector3 scale{1.0f};
};

// World-space axis-aligned box.
enum class ForceMode {
  Force,           // newtons, over the next step
  Acceleration,    // m/s^2, over the next step, whatever the mass
  Impulse,         // N*s, at once
  VelocityChange,  // m/s, at once, whatever the mass
};

// Rigid body constraints (bits).
enum : uint32_t {
  FREEZE_POSITION_X = 1u << 0,
  FREEZE_POSITION_Y = 1u << 1,
  FREEZE_POSITION_Z = 1u << 2,
  FREEZE_ROTATION_X = 1u << 3,
  FREEZE_ROTATION_Y = 1u << 4,
  FREEZE_ROTATION_Z = 1u << 5,
  FREEZE_POSITION = FREEZE_POSITION_X | FREEZE_POSITION_Y | FREEZE_POSITION_Z,
  FREEZE_ROTATION = FREEZE_ROTATION_X | FREEZE_ROTATION_Y | FREEZE_ROTATION_Z,
};

struct RigidBodyDesc {
  float mass = 1.0f;              // kg, above 0
  bool useGravity = true;
  bool isKinematic = false;       // moved only by SetPose; pushes dynamic bodies
  bool detectCollisions = true;   // off: no contacts and no trigger contacts (queries still see it)
  uint32_t constraints = 0;       // FREEZE_* bits
  float drag = 0.0f;              // linear damping
  float angularDrag = 0.05f;      // angular damping
};

// Character controller: an upright capsule moved by MoveCharacter.
struct CharacterDesc {
  float radius = 0.5f;            // scaled by the largest of the scale's x and z
  float height = 2.0f;            // end to end, scaled by the scale's y
  Vector3 center{0.0f};           // local centre of the capsule
  float stepOffset = 0.3f;        // highest step climbed, metres
  float slopeLimit = 45.0f;       // steepest walkable slope, degrees
  float skinWidth = 0.01f;        // gap kept to surfaces, metres
  uint32_t collisionMask = ALL_LAYERS;  // layers that block it (also filtered by the layer matrix)
  int layer = 0;
  bool enabled = true;
  void* userData = nullptr;
};

// What a character's last move touched (bits).
enum CollisionFlags : uint32_t {
  COLLIDED_NONE = 0,
  COLLIDED_SIDES = 1u << 0,
  COLLIDED_ABOVE = 1u << 1,
  COLLIDED_BELOW = 1u << 2,
};

struct RaycastHit {
  Vector3 point{0.0f};
  Vector3 normal{0.0f};
  float distance = 0.0f;
  ColliderId collider;
  void* userData = nullptr;
};

struct TriggerEvent {
  enum class Kind { Enter, Exit };
  Kind kind = Kind::Enter;
  ColliderId trigger;  // the trigger collider (the lower id when both are triggers)
  ColliderId other;
  void* triggerUserData = nullptr;  // as set when the event was queued (ids may be destroyed since)
  void* otherUserData = nullptr;
};

class IPhysicsWorld {
 public:
  virtual ~IPhysicsWorld() = default;

  // --- Colliders
  // Creates a collider at a pose; an invalid description (negative size, layer outside 0..31) gives none.
  virtual ColliderId CreateCollider(const ColliderDesc& desc, const PhysicsPose& pose) = 0;
  // Removes a collider (or character controller); its trigger contacts are left at once.
  virtual void DestroyCollider(ColliderId id) = 0;
  // Whether the id names a live collider of this world.
  virtual bool Contains(ColliderId id) const = 0;
  // Moves a collider with its object (teleports a dynamic body, places a kinematic one).
  virtual void SetPose(ColliderId id, const PhysicsPose& pose) = 0;
  // The object pose: a simulated body's after the last step, else the last one set.
  virtual PhysicsPose GetPose(ColliderId id) const = 0;
  // Replaces a collider's shape, centre and size (layer, trigger, enabled and userData are kept).
  virtual void SetShape(ColliderId id, const ColliderDesc& shape) = 0;
  // The collider's description as it stands now.
  virtual ColliderDesc GetDesc(ColliderId id) const = 0;
  // Switches a collider on or off; off, it is seen by nothing and leaves its trigger contacts.
  virtual void SetEnabled(ColliderId id, bool enabled) = 0;
  virtual bool IsEnabled(ColliderId id) const = 0;
  virtual void SetTrigger(ColliderId id, bool isTrigger) = 0;
  virtual bool IsTrigger(ColliderId id) const = 0;
  virtual void SetLayer(ColliderId id, int layer) = 0;
  virtual int GetLayer(ColliderId id) const = 0;
  virtual void SetUserData(ColliderId id, void* userData) = 0;
  virtual void* GetUserData(ColliderId id) const = 0;
  // The world-space box around the collider's shape.
  virtual Bounds GetBounds(ColliderId id) const = 0;

  // --- Rigid bodies (one per collider; not on character controllers)
  // Makes the collider a simulated body; false when it cannot have one.
  virtual bool AddRigidBody(ColliderId id, const RigidBodyDesc& desc) = 0;
  // Makes the collider static again.
  virtual void RemoveRigidBody(ColliderId id) = 0;
  virtual bool HasRigidBody(ColliderId id) const = 0;
  // The body's settings as they stand now (defaults when it has none).
  virtual RigidBodyDesc GetRigidBody(ColliderId id) const = 0;
  virtual void SetMass(ColliderId id, float mass) = 0;
  virtual void SetUseGravity(ColliderId id, bool useGravity) = 0;
  virtual void SetKinematic(ColliderId id, bool isKinematic) = 0;
  virtual void SetDetectCollisions(ColliderId id, bool detectCollisions) = 0;
  virtual void SetConstraints(ColliderId id, uint32_t constraints) = 0;
  virtual void SetDrag(ColliderId id, float drag, float angularDrag) = 0;
  // Linear velocity in m/s (of a kinematic body: as it was moved over the last step).
  virtual Vector3 GetVelocity(ColliderId id) const = 0;
  virtual void SetVelocity(ColliderId id, Vector3 velocity) = 0;
  // Angular velocity in rad/s.
  virtual Vector3 GetAngularVelocity(ColliderId id) const = 0;
  virtual void SetAngularVelocity(ColliderId id, Vector3 velocity) = 0;
  // Pushes a dynamic body through its centre; ignored for kinematic bodies.
  virtual void AddForce(ColliderId id, Vector3 force, ForceMode mode) = 0;

  // --- Character controllers (colliders of capsule shape: the collider operations apply)
  virtual ColliderId CreateCharacter(const CharacterDesc& desc, const PhysicsPose& pose) = 0;
  // Whether the id names a character controller.
  virtual bool IsCharacter(ColliderId id) const = 0;
  // Changes every setting of a character controller.
  virtual void SetCharacterDesc(ColliderId id, const CharacterDesc& desc) = 0;
  virtual CharacterDesc GetCharacterDesc(ColliderId id) const = 0;
  // Moves the object by delta, sliding along walls, climbing steps and walkable slopes; answers
  // what it touched. A disabled controller does not move.
  virtual uint32_t MoveCharacter(ColliderId id, Vector3 delta) = 0;
  // Whether the last move ended on walkable ground.
  virtual bool IsGrounded(ColliderId id) const = 0;
  // CollisionFlags bits of the last move.
  virtual uint32_t GetCollisionFlags(ColliderId id) const = 0;

  // --- World settings
  // Whether colliders of layers a and b collide and touch triggers (all pairs by default).
  virtual void SetLayerCollision(int a, int b, bool collide) = 0;
  virtual bool GetLayerCollision(int a, int b) const = 0;
  // The layers that collide with a layer, as a mask.
  virtual uint32_t GetLayerCollisionMask(int layer) const = 0;
  virtual void SetGravity(Vector3 gravity) = 0;
  virtual Vector3 GetGravity() const = 0;

  // --- Queries (they see poses as set, without waiting for a step)
  // The nearest collider of the mask along the ray; a ray starting inside a collider does not hit it.
  // With `wanted` (told a collider's userData), only a hit on a collider it accepts matters: when
  // the ray passes by every such collider's box, it is not cast and gives nothing.
  virtual std::optional<RaycastHit> Raycast(Vector3 origin, Vector3 direction, float maxDistance,
                                            uint32_t layerMask = ALL_LAYERS, bool hitTriggers = false,
                                            const std::function<bool(void*)>& wanted = {}) const = 0;
  // Whether Raycast would find a hit, answered sooner: the search ends at the first collider met.
  virtual bool RaycastAny(Vector3 origin, Vector3 direction, float maxDistance, uint32_t layerMask = ALL_LAYERS,
                          bool hitTriggers = false) const = 0;
  // Raycast of each direction from one origin (one entry per direction, empty where that ray
  // meets nothing), cheaper than one Raycast each: the rays share their search of the scene.
  // With `wanted` (told a collider's userData), only hits on colliders it accepts matter: when
  // the search meets none of those, no ray is cast and every entry stays empty.
  virtual std::vector<std::optional<RaycastHit>> RaycastFan(Vector3 origin, const std::vector<Vector3>& directions,
                                                            float maxDistance, uint32_t layerMask = ALL_LAYERS,
                                                            bool hitTriggers = false,
                                                            const std::function<bool(void*)>& wanted = {}) const = 0;
  // Every collider of the mask along the ray, nearest first.
  virtual std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                             uint32_t layerMask = ALL_LAYERS,
                                             bool hitTriggers = false) const = 0;
  // The nearest collider a moving sphere meets (colliders it overlaps at the start are not met).
  virtual std::optional<RaycastHit> SphereCast(Vector3 origin, float radius, Vector3 direction,
                                               float maxDistance, uint32_t layerMask = ALL_LAYERS,
                                               bool hitTriggers = false) const = 0;
  // Every collider of the mask touching or inside the sphere, in id order.
  virtual std::vector<ColliderId> OverlapSphere(Vector3 center, float radius,
                                                uint32_t layerMask = ALL_LAYERS,
                                                bool hitTriggers = false) const = 0;

  // --- Simulation
  // Advances the world by exactly one step of dt seconds, then updates trigger contacts.
  virtual void Step(float dt) = 0;
  // The trigger events queued since the last call, in order (each step's in id order).
  virtual std::vector<TriggerEvent> TakeTriggerEvents() = 0;
};

// The Bullet-backed world, empty, gravity (0, -9.81, 0).
std::unique_ptr<IPhysicsWorld> CreateBulletPhysicsWorld();
