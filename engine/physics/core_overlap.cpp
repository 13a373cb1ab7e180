#include "engine/physics/core_overlap.h"

#include <cmath>

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>

namespace engine {
namespace {

// How deep the cores must overlap along every axis, in metres, plus a share of the sizes and
// distances involved to stay clear of rounding.
constexpr btScalar MIN_DEPTH = 1e-3f;
constexpr btScalar RELATIVE_DEPTH = 1e-5f;
// Edge pairs closer to parallel than this (sine of their angle) give no reliable axis; exactly
// parallel ones need none (the face axes cover them).
constexpr btScalar PARALLEL_SINE = 1e-6f;
constexpr btScalar UNRELIABLE_SINE = 0.05f;

const btBoxShape* AsBox(const btCollisionShape& shape) {
  return shape.getShapeType() == BOX_SHAPE_PROXYTYPE ? static_cast<const btBoxShape*>(&shape) : nullptr;
}

// A point of the shape's core: the centre of a sphere or a capsule.
bool CoreCentre(const btCollisionShape& shape, const btTransform& t, btVector3* centre) {
  const int type = shape.getShapeType();
  if (type != SPHERE_SHAPE_PROXYTYPE && type != CAPSULE_SHAPE_PROXYTYPE) return false;
  *centre = t.getOrigin();
  return true;
}

btScalar Slack(const btVector3& ha, const btVector3& hb, const btVector3& between) {
  return MIN_DEPTH + RELATIVE_DEPTH * (ha.x() + ha.y() + ha.z() + hb.x() + hb.y() + hb.z() + between.length());
}

bool PointDeepInBox(const btVector3& point, const btBoxShape& box, const btTransform& t) {
  const btVector3 half = box.getHalfExtentsWithoutMargin();
  const btVector3 local = t.invXform(point);
  const btScalar slack = Slack(half, btVector3(0, 0, 0), local);
  for (int i = 0; i < 3; ++i)
    if (std::abs(local[i]) > half[i] - slack) return false;
  return true;
}

// Whether a corner of the box `a`'s core lies deep inside the core of `b`.
bool CornerDeepInBox(const btBoxShape& a, const btTransform& ta, const btBoxShape& b, const btTransform& tb) {
  const btVector3 ha = a.getHalfExtentsWithoutMargin();
  for (int corner = 0; corner < 8; ++corner) {
    const btVector3 local((corner & 1) ? ha.x() : -ha.x(), (corner & 2) ? ha.y() : -ha.y(),
                          (corner & 4) ? ha.z() : -ha.z());
    if (PointDeepInBox(ta(local), b, tb)) return true;
  }
  return false;
}

// Separating axes of two boxes: the three face normals of each and the nine cross products of
// their edges. The boxes overlap when none of the fifteen separates them; a corner of one deep
// inside the other (a pickup sunk into the floor) shows it sooner.
bool BoxCoresOverlap(const btBoxShape& a, const btTransform& ta, const btBoxShape& b, const btTransform& tb) {
  if (CornerDeepInBox(a, ta, b, tb) || CornerDeepInBox(b, tb, a, ta)) return true;
  const btVector3 ha = a.getHalfExtentsWithoutMargin();
  const btVector3 hb = b.getHalfExtentsWithoutMargin();
  const btVector3 between = tb.getOrigin() - ta.getOrigin();
  const btScalar slack = Slack(ha, hb, between);
  btVector3 axesA[3], axesB[3];
  for (int i = 0; i < 3; ++i) {
    axesA[i] = ta.getBasis().getColumn(i);
    axesB[i] = tb.getBasis().getColumn(i);
  }
  const auto overlaps = [&](const btVector3& axis) {
    btScalar reach = 0;
    for (int i = 0; i < 3; ++i) reach += ha[i] * std::abs(axesA[i].dot(axis)) + hb[i] * std::abs(axesB[i].dot(axis));
    return reach - std::abs(between.dot(axis)) > slack;
  };
  for (int i = 0; i < 3; ++i)
    if (!overlaps(axesA[i]) || !overlaps(axesB[i])) return false;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      btVector3 axis = axesA[i].cross(axesB[j]);
      const btScalar sine = axis.length();
      if (sine < PARALLEL_SINE) continue;
      if (sine < UNRELIABLE_SINE) return false;
      if (!overlaps(axis / sine)) return false;
    }
  }
  return true;
}

}  // namespace

bool CoresSurelyOverlap(const btCollisionShape& a, const btTransform& ta, const btCollisionShape& b,
                        const btTransform& tb) {
  const btBoxShape* boxA = AsBox(a);
  const btBoxShape* boxB = AsBox(b);
  if (boxA && boxB) return BoxCoresOverlap(*boxA, ta, *boxB, tb);
  btVector3 centre;
  if (boxA && CoreCentre(b, tb, &centre)) return PointDeepInBox(centre, *boxA, ta);
  if (boxB && CoreCentre(a, ta, &centre)) return PointDeepInBox(centre, *boxB, tb);
  return false;
}

}  // namespace engine
