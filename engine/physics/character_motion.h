#pragma once
// Moves an upright capsule through a collision world: collide and slide along walls, step up
// onto ledges no higher than the step offset, walk slopes up to the slope limit, stop at
// ceilings, and settle on walkable ground.
//
// A move runs three passes from a penetration-free start: up (the requested rise, or the step
// offset when walking on the ground), side (the horizontal part, sliding along what it meets) and
// down (the requested fall plus whatever the step lifted). A step that ends on ground too steep
// to stand on is undone and the move is run again without it, so steep slopes act as walls.
#include <cstdint>
#include <functional>

#include <LinearMath/btVector3.h>

class btCollisionObject;
class btCollisionWorld;
class btConvexShape;

namespace engine {

struct CharacterMotionSettings {
  float radius = 0.5f;
  float halfHeight = 0.5f;   // half of the capsule's straight part
  float stepOffset = 0.3f;
  float slopeLimit = 45.0f;  // degrees
  float skinWidth = 0.01f;
};

class CharacterMotion {
 public:
  // Whether an object of the world blocks the character.
  using BlockFilter = std::function<bool(const btCollisionObject&)>;

  struct Result {
    btVector3 center{0, 0, 0};
    uint32_t flags = 0;  // CollisionFlags
    bool grounded = false;
  };

  // self is the character's own object (never blocks it); shape is its capsule.
  CharacterMotion(btCollisionWorld& world, btCollisionObject& self, const btConvexShape& shape,
                  const CharacterMotionSettings& settings, BlockFilter blocks);

  // Moves the capsule centred at `center` by `delta`; `wasGrounded` lets it step up.
  Result Move(const btVector3& center, const btVector3& delta, bool wasGrounded);

 private:
  struct Hit {
    bool found = false;
    btScalar distance = 0;           // along the sweep
    btVector3 normal{0, 0, 0};       // towards the capsule
    btVector3 point{0, 0, 0};        // on the obstacle
    const btCollisionObject* object = nullptr;
  };

  Hit Sweep(const btVector3& from, const btVector3& direction, btScalar distance) const;
  // The normal of the surface under a contact (a face, or the top of the edge met).
  btVector3 SurfaceNormal(const Hit& hit) const;
  bool CanWalkOn(const btVector3& surfaceNormal) const;
  btVector3 Depenetrate(btVector3 center);
  Result RunPasses(const btVector3& start, const btVector3& delta, btScalar lift, bool* endedSteep) const;
  btVector3 SlideSide(btVector3 center, btVector3 motion, btScalar startFoot, uint32_t* flags) const;
  btVector3 SlideDown(btVector3 center, btScalar distance, btScalar startFoot, Result* result,
                      bool* endedSteep) const;
  // Whether a contact met going down is ground the character can stand on.
  bool CanStandOn(const Hit& hit, btScalar startFoot) const;

  btCollisionWorld& world_;
  btCollisionObject& self_;
  const btConvexShape& shape_;
  CharacterMotionSettings settings_;
  BlockFilter blocks_;
  btScalar minWalkableY_;  // cos(slope limit)
};

}  // namespace engine
