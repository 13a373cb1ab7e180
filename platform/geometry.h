#pragma once
// Rays, planes and axis-aligned boxes in world space.
#include <glm/geometric.hpp>

#include "platform/math.h"

// A half-line from origin along a unit direction.
struct Ray {
  Vector3 origin{0.0f};
  Vector3 direction{0.0f, 0.0f, 1.0f};
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

// The points p where dot(normal, p) + distance == 0; the normal points to the positive side.
struct Plane {
  Vector3 normal{0.0f, 1.0f, 0.0f};
  float distance = 0.0f;
  float GetDistanceToPoint(const Vector3& p) const { return glm::dot(normal, p) + distance; }
};

// An axis-aligned box by its centre and half size.
struct Bounds {
  Vector3 center{0.0f};
  Vector3 extents{0.0f};

  static Bounds FromCenterSize(const Vector3& center, const Vector3& size) { return {center, size * 0.5f}; }
  static Bounds FromMinMax(const Vector3& min, const Vector3& max) { return {(min + max) * 0.5f, (max - min) * 0.5f}; }
  Vector3 Min() const { return center - extents; }
  Vector3 Max() const { return center + extents; }
  Vector3 Size() const { return extents * 2.0f; }
  bool Contains(const Vector3& p) const {
    Vector3 lo = Min(), hi = Max();
    return p.x >= lo.x && p.y >= lo.y && p.z >= lo.z && p.x <= hi.x && p.y <= hi.y && p.z <= hi.z;
  }
  bool Intersects(const Bounds& o) const {
    Vector3 d = glm::abs(center - o.center), r = extents + o.extents;
    return d.x <= r.x && d.y <= r.y && d.z <= r.z;
  }
  // Grows the box to hold p.
  void Encapsulate(const Vector3& p) { *this = FromMinMax(glm::min(Min(), p), glm::max(Max(), p)); }
  bool operator==(const Bounds&) const = default;
};
