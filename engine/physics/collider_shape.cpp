/*
 * Turns a collider description and an object scale into a sized shape, then builds the Bullet
 * shape or the world box from it. A description should pass IsValidShapeDesc first, since
 * SizeShape does no checks of its own. MakeBulletShape and ShapeBounds both work from the same
 * SizedShape, so they agree on dimensions.
 */
#include "engine/physics/collider_shape.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include "engine/physics/bullet_math.h"

namespace engine {
namespace {

constexpr float MIN_SIZE = 1e-4f;

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

bool IsValidShapeDesc(const ColliderDesc& desc) {
  if (desc.layer < 0 || desc.layer >= PHYSICS_LAYER_COUNT) return false;
  // The sign tests below would already reject NaN, but infinity would pass them.
  if (!Finite(desc.center) || !Finite(desc.size)) return false;
  if (!std::isfinite(desc.radius) || !std::isfinite(desc.height)) return false;
  switch (desc.shape) {
    case ColliderShape::Box: return desc.size.x >= 0 && desc.size.y >= 0 && desc.size.z >= 0;
    case ColliderShape::Sphere: return desc.radius >= 0;
    case ColliderShape::Capsule: return desc.radius >= 0 && desc.height >= 0;
  }
  return false;
}

SizedShape SizeShape(const ColliderDesc& desc, Vector3 scale) {
  const Vector3 s = glm::abs(scale);
  SizedShape out;
  out.kind = desc.shape;
  // The centre keeps the scale's sign, so a mirrored object mirrors its offset, while sizes use
  // the absolute scale.
  out.offset = ToBt(desc.center * scale);
  switch (desc.shape) {
    case ColliderShape::Box: {
      const Vector3 half = glm::max(desc.size * s * 0.5f, Vector3(MIN_SIZE));
      out.halfExtents = ToBt(half);
      break;
    }
    case ColliderShape::Sphere:
      out.radius = std::max(desc.radius * std::max({s.x, s.y, s.z}), MIN_SIZE);
      break;
    case ColliderShape::Capsule: {
      out.radius = std::max(desc.radius * std::max(s.x, s.z), MIN_SIZE);
      // A capsule is never shorter than its two caps: radius 0.5 with height 0.6 gives total 1 and
      // halfHeight 0, a ball.
      const float total = std::max(desc.height * s.y, 2.0f * out.radius);
      out.halfHeight = total * 0.5f - out.radius;
      break;
    }
  }
  return out;
}

std::unique_ptr<btConvexShape> MakeBulletShape(const SizedShape& shape) {
  switch (shape.kind) {
    case ColliderShape::Box: return std::make_unique<btBoxShape>(shape.halfExtents);
    case ColliderShape::Sphere: return std::make_unique<btSphereShape>(shape.radius);
    case ColliderShape::Capsule:
      return std::make_unique<btCapsuleShape>(shape.radius, shape.halfHeight * 2.0f);
  }
  return std::make_unique<btSphereShape>(shape.radius);
}

Bounds ShapeBounds(const SizedShape& shape, const btTransform& shapeTransform) {
  // Absolute matrix entries give the tightest box around a rotated box: half extents of 1 turned
  // 45 degrees about z reach 0.707 + 0.707 = 1.414 along x.
  const btMatrix3x3 basis = shapeTransform.getBasis().absolute();
  btVector3 extents;
  switch (shape.kind) {
    case ColliderShape::Box: extents = basis * shape.halfExtents; break;
    case ColliderShape::Sphere: extents = btVector3(1, 1, 1) * shape.radius; break;
    case ColliderShape::Capsule:
      // The straight part's axis, swept by the radius in every direction.
      extents = basis * btVector3(0, shape.halfHeight, 0) + btVector3(1, 1, 1) * shape.radius;
      break;
  }
  Bounds out;
  out.center = ToGlm(shapeTransform.getOrigin());
  out.extents = ToGlm(extents);
  return out;
}

}  // namespace engine
