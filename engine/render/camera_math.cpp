/*
 * Turns a camera into view and projection matrices, maps points between world, viewport and
 * screen, and tests boxes against the view volume. The convention is left-handed with clip depth
 * from -1 to 1, and glm matrices are indexed by column. CameraViewProjection joins the two
 * matrices, the plane extraction reads its product, and TestPlanesAABB checks world boxes such as
 * those from TransformBounds. Nothing is stored between calls.
 */
#include "platform/camera_math.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace {
// NaN fails the comparison and infinity the finite test, so both become 1, as do zero and negative
// ratios.
float SafeAspect(float aspect) { return aspect > 1e-6f && std::isfinite(aspect) ? aspect : 1.0f; }
float SafeAspect(const Vector2& size) { return size.y > 0.0f ? SafeAspect(size.x / size.y) : 1.0f; }
}  // namespace

Matrix4 TrsMatrix(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
  Matrix4 m = glm::mat4_cast(glm::normalize(rotation));
  // Scaling the columns after the rotation gives translation * rotation * scale, so scale acts
  // along the local axes.
  m[0] *= scale.x;
  m[1] *= scale.y;
  m[2] *= scale.z;
  m[3] = Vector4(position, 1.0f);
  return m;
}

Matrix4 CameraViewMatrix(const Camera& camera) {
  // Inverse of the camera's rigid pose: transpose of the rotation, then the translation back.
  glm::mat3 r = glm::mat3_cast(glm::normalize(camera.rotation));
  glm::mat3 rt = glm::transpose(r);
  Matrix4 view(rt);
  view[3] = Vector4(-(rt * camera.position), 1.0f);
  return view;
}

Matrix4 CameraProjectionMatrix(const Camera& camera, float aspect) {
  aspect = SafeAspect(aspect);
  float nearClip = std::max(camera.nearClip, 1e-4f);
  // The projection divides by far minus near, so far is pushed past near: 0 and 0 become 0.0001
  // and 0.0011.
  float farClip = std::max(camera.farClip, nearClip + 1e-3f);
  if (camera.orthographic) {
    // The size is half the view height: 5 with aspect 2 spans -10 to 10 in x and -5 to 5 in y.
    float h = std::max(camera.orthographicSize, 1e-4f);
    return glm::orthoLH_NO(-h * aspect, h * aspect, -h, h, nearClip, farClip);
  }
  float fov = std::clamp(camera.fieldOfView, 0.01f, 179.0f);
  return glm::perspectiveLH_NO(glm::radians(fov), aspect, nearClip, farClip);
}

Matrix4 CameraViewProjection(const Camera& camera, float aspect) {
  return CameraProjectionMatrix(camera, aspect) * CameraViewMatrix(camera);
}

Vector3 WorldToViewportPoint(const Camera& camera, float aspect, const Vector3& world) {
  Vector4 view = CameraViewMatrix(camera) * Vector4(world, 1.0f);
  Vector4 clip = CameraProjectionMatrix(camera, aspect) * view;
  float w = std::fabs(clip.w) > 1e-8f ? clip.w : 1e-8f;
  // z is the view-space distance along forward, not clip depth, so it is negative for points
  // behind the camera.
  return Vector3(clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, view.z);
}

Vector3 WorldToScreenPoint(const Camera& camera, const Vector2& screenSize, const Vector3& world) {
  Vector3 v = WorldToViewportPoint(camera, SafeAspect(screenSize), world);
  return Vector3(v.x * screenSize.x, v.y * screenSize.y, v.z);
}

// screen.z is depth along the forward axis, not distance along the ray, and y = 0 is the bottom
// edge.
Vector3 ScreenToWorldPoint(const Camera& camera, const Vector2& screenSize, const Vector3& screen) {
  float aspect = SafeAspect(screenSize);
  Vector2 ndc(screenSize.x > 0 ? screen.x / screenSize.x * 2.0f - 1.0f : 0.0f,
              screenSize.y > 0 ? screen.y / screenSize.y * 2.0f - 1.0f : 0.0f);
  // Point on the view plane at depth z, in view space, then to world.
  Vector3 viewPoint;
  if (camera.orthographic) {
    float h = camera.orthographicSize;
    viewPoint = Vector3(ndc.x * h * aspect, ndc.y * h, screen.z);
  } else {
    // t is the half height at depth 1: a 90 degree field gives 1, so the half height at depth 10
    // is 10.
    float t = std::tan(glm::radians(std::clamp(camera.fieldOfView, 0.01f, 179.0f)) * 0.5f);
    viewPoint = Vector3(ndc.x * t * aspect * screen.z, ndc.y * t * screen.z, screen.z);
  }
  return camera.position + glm::normalize(camera.rotation) * viewPoint;
}

Ray ScreenPointToRay(const Camera& camera, const Vector2& screenSize, const Vector2& screenPoint) {
  float nearClip = std::max(camera.nearClip, 1e-4f);
  // Two points one unit of depth apart give the direction for both projections; the ray starts on
  // the near plane.
  Vector3 a = ScreenToWorldPoint(camera, screenSize, Vector3(screenPoint, nearClip));
  Vector3 b = ScreenToWorldPoint(camera, screenSize, Vector3(screenPoint, nearClip + 1.0f));
  Vector3 d = b - a;
  float len = glm::length(d);
  return Ray{a, len > 1e-8f ? d / len : camera.Forward()};
}

FrustumPlanes CalculateFrustumPlanes(const Matrix4& m) {
  auto row = [&](int i) { return Vector4(m[0][i], m[1][i], m[2][i], m[3][i]); };
  const Vector4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
  // Inside means -w <= x, y, z <= w, so each sum or difference of rows is a plane with its normal
  // pointing inward: left, right, bottom, top, near, far.
  const Vector4 raw[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
  FrustumPlanes planes;
  for (int i = 0; i < 6; ++i) {
    Vector3 n(raw[i]);
    float len = glm::length(n);
    if (len < 1e-12f) len = 1.0f;
    planes[static_cast<size_t>(i)] = Plane{n / len, raw[i].w / len};
  }
  return planes;
}

FrustumPlanes CalculateFrustumPlanes(const Camera& camera, float aspect) {
  return CalculateFrustumPlanes(CameraViewProjection(camera, aspect));
}

// Conservative: a box outside near a corner of the volume may still pass, and one that just
// touches a plane counts as visible.
bool TestPlanesAABB(const FrustumPlanes& planes, const Bounds& bounds) {
  for (const Plane& p : planes) {
    // The corner furthest along the normal; if even it is behind the plane, the box is outside.
    float reach = std::fabs(p.normal.x) * bounds.extents.x + std::fabs(p.normal.y) * bounds.extents.y +
                  std::fabs(p.normal.z) * bounds.extents.z;
    if (p.GetDistanceToPoint(bounds.center) + reach < 0.0f) return false;
  }
  return true;
}

Bounds TransformBounds(const Bounds& local, const Matrix4& model) {
  Vector3 center(model * Vector4(local.center, 1.0f));
  Vector3 extents(0.0f);
  for (int axis = 0; axis < 3; ++axis) {
    Vector3 column(model[axis]);
    // Absolute values give the axis-aligned box around the turned one: extents (1, 2, 3) turned 90
    // degrees about z become (2, 1, 3).
    extents += glm::abs(column) * local.extents[axis];
  }
  return Bounds{center, extents};
}
