/*
 * Moves an upright character shape through a Bullet collision world by sweeping it, without
 * simulating it as a body. Move first pushes the shape out of overlaps, then RunPasses sweeps it
 * up, sideways and down, and returns the new centre with collision flags and a grounded state. The
 * sideways and downward passes share Sweep for hits and CanStandOn to tell ground from wall. The
 * BlockFilter decides which objects count as obstacles in every test. Move does not write the
 * final centre to the collision object, so the caller has to place it.
 */
#include "engine/physics/character_motion.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <btBulletCollisionCommon.h>

#include "platform/physics.h"

namespace engine {
namespace {

// Serves both as a length and as a tolerance on normals. Squared lengths are compared with its
// square, so motions of 1e-5 or shorter are dropped before they are divided by their length.
constexpr btScalar EPSILON = 1e-5f;
// Also sizes the plane array in SlideSide, which stores at most one plane per pass and so cannot
// overflow.
constexpr int MAX_SLIDES = 4;
constexpr int MAX_RECOVERY_ITERATIONS = 4;
// Penetration below this is left alone; recovery pushes this much further than needed.
constexpr btScalar PENETRATION_SLOP = 1e-4f;
// Larger than PENETRATION_SLOP, so a contact that has been pushed out is not found again by the
// next recovery pass.
constexpr btScalar RECOVERY_EXTRA = 1e-3f;
// Normals closer than this (cosine) belong to the same face.
constexpr btScalar SAME_FACE_COS = 0.99f;
// How far into an obstacle the surface probe looks, horizontally.
constexpr btScalar PROBE_INSET = 0.01f;

const btVector3 UP(0, 1, 0);

btVector3 Horizontal(const btVector3& v) { return btVector3(v.x(), 0, v.z()); }

// Keeps the nearest hit of a convex sweep. Both self and blocks must be set before the test, as
// blocks is dereferenced without a check.
struct SweepCallback : btCollisionWorld::ConvexResultCallback {
  const btCollisionObject* self = nullptr;
  const CharacterMotion::BlockFilter* blocks = nullptr;
  bool found = false;
  btVector3 normal{0, 0, 0};
  btVector3 point{0, 0, 0};
  const btCollisionObject* object = nullptr;

  // Replaces Bullet's default group and mask test, so the filter alone decides. The character
  // itself must be left out, or the sweep would hit its own object at the start.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return other != self && (*blocks)(*other);
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
    // The found test lets the first result in even if its fraction equals the initial closest
    // fraction.
    if (result.m_hitFraction < m_closestHitFraction || !found) {
      found = true;
      m_closestHitFraction = result.m_hitFraction;
      object = result.m_hitCollisionObject;
      normal = normalInWorldSpace ? result.m_hitNormalLocal
                                  : object->getWorldTransform().getBasis() * result.m_hitNormalLocal;
      // Despite the field's name, Bullet gives the convex hit point in world space, so unlike the
      // normal it needs no rotation.
      point = result.m_hitPointLocal;
    }
    return m_closestHitFraction;
  }
};

struct ProbeCallback : btCollisionWorld::RayResultCallback {
  const btCollisionObject* self = nullptr;
  const CharacterMotion::BlockFilter* blocks = nullptr;
  btVector3 normal{0, 0, 0};

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return other != self && (*blocks)(*other);
  }
  // Bullet reports a ray hit only if it is nearer than m_closestHitFraction, so overwriting
  // without a comparison still ends with the nearest. m_collisionObject must be set because
  // hasHit() tests it.
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
    m_closestHitFraction = result.m_hitFraction;
    m_collisionObject = result.m_collisionObject;
    normal = normalInWorldSpace ? result.m_hitNormalLocal
                                : m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    return m_closestHitFraction;
  }
};

// Deepest penetration per object touching the character.
struct RecoveryCallback : btCollisionWorld::ContactResultCallback {
  struct Push {
    const btCollisionObject* object;
    btScalar depth;  // positive
    btVector3 normal;  // away from the obstacle
  };
  const btCollisionObject* self = nullptr;
  const CharacterMotion::BlockFilter* blocks = nullptr;
  std::vector<Push> pushes;

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return other != self && (*blocks)(*other);
  }
  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                           const btCollisionObjectWrapper* b, int, int) override {
    // Bullet's contact distance is negative when shapes overlap, so a distance of -0.02 becomes a
    // depth of 0.02.
    const btScalar depth = -point.getDistance();
    if (depth <= PENETRATION_SLOP) return 0;
    const bool selfIsA = a->getCollisionObject() == self;
    const btCollisionObject* other = selfIsA ? b->getCollisionObject() : a->getCollisionObject();
    // Bullet's normal points from B towards A. It is flipped when the character is B, so that it
    // always leads the character out of the obstacle.
    const btVector3 normal = selfIsA ? point.m_normalWorldOnB : -point.m_normalWorldOnB;
    // One push per object keeps several contacts on one face from adding up: four floor contacts
    // 0.02 deep move the character by 0.021, not 0.084.
    for (Push& push : pushes) {
      if (push.object != other) continue;
      if (depth > push.depth) push = {other, depth, normal};
      return 0;
    }
    pushes.push_back({other, depth, normal});
    return 0;
  }
};

btTransform At(const btVector3& origin) {
  btTransform t;
  t.setIdentity();
  t.setOrigin(origin);
  return t;
}

}  // namespace

CharacterMotion::CharacterMotion(btCollisionWorld& world, btCollisionObject& self,
                                 const btConvexShape& shape, const CharacterMotionSettings& settings,
                                 BlockFilter blocks)
    : world_(world), self_(self), shape_(shape), settings_(settings), blocks_(std::move(blocks)) {
  // A surface is walkable when the y of its unit normal reaches the cosine of the slope limit. A
  // limit of 45 degrees gives about 0.70709; the subtracted EPSILON lets a slope exactly at the
  // limit pass.
  const float limit = std::clamp(settings_.slopeLimit, 0.0f, 90.0f);
  minWalkableY_ = std::cos(limit * SIMD_PI / 180.0f) - EPSILON;
  settings_.stepOffset = std::max(settings_.stepOffset, 0.0f);
  settings_.skinWidth = std::clamp(settings_.skinWidth, 1e-4f, 0.1f);
}

CharacterMotion::Result CharacterMotion::Move(const btVector3& center, const btVector3& delta,
                                              bool wasGrounded) {
  const btVector3 start = Depenetrate(center);
  const bool walking = Horizontal(delta).length2() > EPSILON * EPSILON;
  // Stepping up needs a grounded start, sideways motion and no upward motion, so a jump or a fall
  // gets no lift over ledges.
  const bool tryStep = wasGrounded && walking && delta.y() <= 0 && settings_.stepOffset > 0;
  bool endedSteep = false;
  Result result = RunPasses(start, delta, tryStep ? settings_.stepOffset : 0, &endedSteep);
  if (tryStep && endedSteep && result.center.y() > start.y() + EPSILON) {
    // The step carried the capsule onto ground too steep to stand on: walk without it.
    result = RunPasses(start, delta, 0, &endedSteep);
  }
  return result;
}

// Leaves self_ untouched and starts from a fresh Result, which lets Move discard one run and
// repeat it from the same start without the lift.
CharacterMotion::Result CharacterMotion::RunPasses(const btVector3& start, const btVector3& delta,
                                                   btScalar lift, bool* endedSteep) const {
  Result result;
  btVector3 c = start;
  // Bottom of the capsule before any lift. Step heights are measured from here, so the lift itself
  // cannot make a higher ledge reachable.
  const btScalar startFoot = start.y() - settings_.halfHeight - settings_.radius;
  const btScalar skin = settings_.skinWidth;
  const btScalar rise = std::max<btScalar>(delta.y(), 0);
  const btScalar fall = std::max<btScalar>(-delta.y(), 0);
  btScalar lifted = 0;

  if (rise + lift > EPSILON) {
    // Looks a skin width further than the move and stops that far short of a hit. With a lift of
    // 0.3, a skin of 0.01 and a ceiling 0.2 above, the shape rises 0.19.
    const Hit hit = Sweep(c, UP, rise + lift + skin);
    const btScalar moved = hit.found ? std::clamp<btScalar>(hit.distance - skin, 0, rise + lift) : rise + lift;
    c.setY(c.y() + moved);
    if (lift > 0) lifted = moved;
    // Only real upward motion reports a ceiling; a step lift cut short by one does not.
    if (hit.found && rise > 0) result.flags |= COLLIDED_ABOVE;
  }

  const btVector3 side = Horizontal(delta);
  if (side.length2() > EPSILON * EPSILON) c = SlideSide(c, side, startFoot, &result.flags);

  *endedSteep = false;
  // The lift is paid back here on top of the fall: 0.3 lifted and 0.05 of downward motion give a
  // 0.35 sweep, which ends on the step or back on the old ground.
  if (fall + lifted > EPSILON) c = SlideDown(c, fall + lifted, startFoot, &result, endedSteep);
  result.center = c;
  return result;
}

// Advances to each obstacle and turns the remaining motion along it, for up to MAX_SLIDES passes.
// Motion still left after the last pass is dropped.
btVector3 CharacterMotion::SlideSide(btVector3 center, btVector3 motion, btScalar startFoot,
                                     uint32_t* flags) const {
  const btVector3 wanted = motion;
  btVector3 planes[MAX_SLIDES];
  int planeCount = 0;
  for (int i = 0; i < MAX_SLIDES && motion.length2() > EPSILON * EPSILON; ++i) {
    const btScalar length = motion.length();
    const btVector3 direction = motion / length;
    const Hit hit = Sweep(center, direction, length + settings_.skinWidth);
    if (!hit.found) {
      center += motion;
      break;
    }
    const btScalar advance = std::clamp<btScalar>(hit.distance - settings_.skinWidth, 0, length);
    center += direction * advance;
    motion = direction * (length - advance);

    // Slide up a walkable face, or over an edge low enough to step on; everything else is a wall.
    btVector3 normal = hit.normal;
    if (normal.y() < minWalkableY_ || !CanStandOn(hit, startFoot)) {
      *flags |= COLLIDED_SIDES;
      // A wall's normal is flattened so that sliding along a steep face cannot lift the character.
      // If nothing horizontal remains there is no direction to slide in, and the pass ends.
      normal = Horizontal(normal);
      if (normal.length2() < EPSILON * EPSILON) break;
      normal.normalize();
    }
    // Removes the part of the motion that runs into the plane. Motion (1, 0, 0) against normal
    // (-0.8, 0, 0.6) becomes (0.36, 0, 0.48).
    motion -= normal * motion.dot(normal);
    for (int p = 0; p < planeCount; ++p) {
      if (motion.dot(planes[p]) >= -EPSILON) continue;
      // Pushed back into an earlier plane: follow the crease of the two, or stop in a corner.
      btVector3 crease = planes[p].cross(normal);
      if (crease.length2() < EPSILON) {
        motion.setZero();
        break;
      }
      // Two upright walls have a vertical crease, so horizontal motion projected on it becomes
      // zero and the character stops in the corner. A ramp meeting a wall leaves motion along
      // their shared line.
      crease.normalize();
      motion = crease * crease.dot(motion);
    }
    // Stops once sliding would no longer make headway in the requested direction, which prevents
    // shaking back and forth between walls. Zero motion from a corner ends here too.
    if (motion.dot(wanted) <= 0) break;
    planes[planeCount++] = normal;
  }
  return center;
}

btVector3 CharacterMotion::SlideDown(btVector3 center, btScalar distance, btScalar startFoot,
                                     Result* result, bool* endedSteep) const {
  btVector3 motion(0, -distance, 0);
  for (int i = 0; i < MAX_SLIDES && motion.length2() > EPSILON * EPSILON; ++i) {
    const btScalar length = motion.length();
    const btVector3 direction = motion / length;
    // Ground this close below the end of the move still counts as under the feet.
    const Hit hit = Sweep(center, direction, length + 2 * settings_.skinWidth);
    if (!hit.found) {
      center += motion;
      break;
    }
    const btScalar advance = std::clamp<btScalar>(hit.distance - settings_.skinWidth, 0, length);
    center += direction * advance;
    if (hit.normal.y() > EPSILON && CanStandOn(hit, startFoot)) {
      result->flags |= COLLIDED_BELOW;
      result->grounded = true;
      *endedSteep = false;
      break;
    }
    // Too steep to stand on: slide down along it.
    result->flags |= COLLIDED_SIDES;
    *endedSteep = hit.normal.y() > EPSILON;
    motion = direction * (length - advance);
    motion -= hit.normal * motion.dot(hit.normal);
    // Nothing is left that leads downwards, for example after hitting a level rim that is too high
    // to stand on.
    if (motion.y() >= 0) break;
  }
  return center;
}

// Judges the face under the contact rather than the contact normal, because a round capsule bottom
// meets an edge at a slanted normal even if the top is flat. Normals within about 8 degrees count
// as one face, and then the height does not matter.
bool CharacterMotion::CanStandOn(const Hit& hit, btScalar startFoot) const {
  const btVector3 surface = SurfaceNormal(hit);
  if (!CanWalkOn(surface)) return false;
  if (surface.dot(hit.normal) >= SAME_FACE_COS) return true;
  // The rim of a ledge: only one no higher than a step above the ground the move started on
  // (the capsule floats a skin width above it).
  return hit.point.y() - (startFoot - settings_.skinWidth) <= settings_.stepOffset + EPSILON;
}

CharacterMotion::Hit CharacterMotion::Sweep(const btVector3& from, const btVector3& direction,
                                            btScalar distance) const {
  Hit hit;
  if (distance <= EPSILON) return hit;
  SweepCallback callback;
  callback.self = &self_;
  callback.blocks = &blocks_;
  world_.convexSweepTest(&shape_, At(from), At(from + direction * distance), callback, 0);
  if (!callback.found) return hit;
  hit.found = true;
  hit.distance = callback.m_closestHitFraction * distance;
  // A missing normal falls back to facing the sweep, and one pointing along the motion is turned
  // round, so callers can rely on a unit normal that opposes the motion.
  hit.normal = callback.normal.length2() > EPSILON ? callback.normal.normalized() : -direction;
  if (hit.normal.dot(direction) > 0) hit.normal = -hit.normal;
  hit.point = callback.point;
  hit.object = callback.object;
  return hit;
}

btVector3 CharacterMotion::SurfaceNormal(const Hit& hit) const {
  // A short ray down just inside the contact: it meets the face itself, or the top of an edge.
  btVector3 inward = -Horizontal(hit.normal);
  if (inward.length2() > EPSILON) inward.normalize();
  const btScalar limitTan = std::min<btScalar>(std::sqrt(std::max<btScalar>(1 - minWalkableY_ * minWalkableY_, 0)) /
                                                   std::max<btScalar>(minWalkableY_, 0.1f),
                                               10);
  // Starts the ray above a face that climbs at the slope limit over the inset. For 45 degrees the
  // height is about 0.04, so the ray runs from 0.04 above the contact to 0.06 below it.
  const btScalar height = PROBE_INSET * (1 + limitTan) + 0.02f;
  const btVector3 from = hit.point + inward * PROBE_INSET + UP * height;
  const btVector3 to = from - UP * (2 * height + 0.02f);
  ProbeCallback callback;
  callback.self = &self_;
  callback.blocks = &blocks_;
  world_.rayTest(from, to, callback);
  // A miss, or a hit on some other object, says nothing about the surface touched, so the sweep's
  // own normal is used.
  if (!callback.hasHit() || callback.m_collisionObject != hit.object) return hit.normal;
  const btScalar length = callback.normal.length();
  return length > EPSILON ? callback.normal / length : hit.normal;
}

bool CharacterMotion::CanWalkOn(const btVector3& surfaceNormal) const {
  return surfaceNormal.y() >= minWalkableY_;
}

// Repeats because a push out of one object can lead into another. After the last pass the centre
// is returned as it is, even if some overlap remains.
btVector3 CharacterMotion::Depenetrate(btVector3 center) {
  for (int i = 0; i < MAX_RECOVERY_ITERATIONS; ++i) {
    // contactTest reads the position from the object itself, so it must be moved before each test.
    self_.setWorldTransform(At(center));
    RecoveryCallback callback;
    callback.self = &self_;
    callback.blocks = &blocks_;
    world_.contactTest(&self_, callback);
    if (callback.pushes.empty()) break;
    btVector3 push(0, 0, 0);
    for (const auto& p : callback.pushes) push += p.normal * (p.depth + RECOVERY_EXTRA);
    center += push;
  }
  return center;
}

}  // namespace engine
