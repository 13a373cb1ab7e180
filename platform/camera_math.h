#pragma once
// Camera maths on the CPU (no GPU needed, so headless code can use it): view and projection
// matrices, conversions between world, viewport and screen points, and the view-volume test.
//
// Conventions: +Y up; a camera looks along its local +Z with +X to the right of the screen.
// Screen points are window pixels with the origin at the lower-left corner; their z is the
// distance in front of the camera along its forward axis (negative behind it).
#include <array>

#include <glm/mat4x4.hpp>

#include "platform/geometry.h"
#include "platform/math.h"

using Matrix4 = glm::mat4;

struct Camera {
  Vector3 position{0.0f};
  Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
  float fieldOfView = 60.0f;  // vertical, degrees (perspective)
  float nearClip = 0.3f;
  float farClip = 1000.0f;
  bool orthographic = false;
  float orthographicSize = 5.0f;  // half the view height in world units (orthographic)

  Color clearColor{0.52f, 0.74f, 0.92f, 1.0f};  // sky
  bool fog = false;
  Color fogColor{0.52f, 0.74f, 0.92f, 1.0f};
  float fogStart = 40.0f;  // linear fog by distance from the camera
  float fogEnd = 160.0f;

  Vector3 Forward() const { return rotation * Vector3(0.0f, 0.0f, 1.0f); }
  Vector3 Right() const { return rotation * Vector3(1.0f, 0.0f, 0.0f); }
  Vector3 Up() const { return rotation * Vector3(0.0f, 1.0f, 0.0f); }
};

// Translation * rotation * scale.
Matrix4 TrsMatrix(const Vector3& position, const Quaternion& rotation, const Vector3& scale);

// World to view space (the camera at the origin looking along +Z).
Matrix4 CameraViewMatrix(const Camera& camera);
// View space to OpenGL clip space for a viewport of the given width / height.
Matrix4 CameraProjectionMatrix(const Camera& camera, float aspect);
// Projection * view.
Matrix4 CameraViewProjection(const Camera& camera, float aspect);

// A world point in viewport coordinates: x, y from 0 to 1 across the view (lower-left origin),
// z = distance in front of the camera.
Vector3 WorldToViewportPoint(const Camera& camera, float aspect, const Vector3& world);
// A world point in screen pixels for a screen of screenSize pixels; z as above.
Vector3 WorldToScreenPoint(const Camera& camera, const Vector2& screenSize, const Vector3& world);
// The world point at screen pixel (x, y) and distance z in front of the camera.
Vector3 ScreenToWorldPoint(const Camera& camera, const Vector2& screenSize, const Vector3& screen);
// The ray from the near plane through a screen pixel, pointing away from the camera.
Ray ScreenPointToRay(const Camera& camera, const Vector2& screenSize, const Vector2& screenPoint);

// The six planes of the view volume with normals pointing inside:
// left, right, bottom, top, near, far.
using FrustumPlanes = std::array<Plane, 6>;
FrustumPlanes CalculateFrustumPlanes(const Camera& camera, float aspect);
FrustumPlanes CalculateFrustumPlanes(const Matrix4& viewProjection);
// True when the box is inside the planes or crosses them (conservative: a box near a corner of
// the volume may answer true while just outside it).
bool TestPlanesAABB(const FrustumPlanes& planes, const Bounds& bounds);

// The world-space box holding a local box moved by a model matrix.
Bounds TransformBounds(const Bounds& local, const Matrix4& model);
