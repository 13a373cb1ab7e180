#pragma once
// A collider's shape sized by its object's scale, as Bullet sees it.
#include <memory>

#include <LinearMath/btTransform.h>

#include "platform/physics.h"

class btConvexShape;

namespace engine {

struct SizedShape {
  ColliderShape kind = ColliderShape::Box;
  btVector3 halfExtents{0.5f, 0.5f, 0.5f};  // box
  float radius = 0.5f;                      // sphere, capsule
  float halfHeight = 0.5f;                  // capsule: half of the straight part
  btVector3 offset{0.0f, 0.0f, 0.0f};       // scaled local centre, before the rotation
};

// Whether the description's numbers can make a shape (finite, not negative, layer 0..31).
bool IsValidShapeDesc(const ColliderDesc& desc);

// The shape of desc at the given scale (sizes below a tenth of a millimetre are raised to it).
SizedShape SizeShape(const ColliderDesc& desc, Vector3 scale);

std::unique_ptr<btConvexShape> MakeBulletShape(const SizedShape& shape);

// World box around the shape placed at shapeTransform.
Bounds ShapeBounds(const SizedShape& shape, const btTransform& shapeTransform);

}  // namespace engine
