/*
 * Builds the worlds' contents for the physics tests: poses, boxes, spheres, a floor, a ramp and a
 * character description. The Add helpers fill a collider description, turn position and size into
 * a pose through At, and return the id the world hands out. Floor and ramp go through AddBox and
 * share one obstacle layer, which lets a test include or mask them as a group.
 */
#pragma once
// Small builders for physics test scenes.
#include <cmath>
#include <memory>

#include <glm/gtc/quaternion.hpp>

#include "platform/physics.h"

namespace physics_test {

// Length of one step in seconds, so 60 steps make one second of simulated time.
inline constexpr float DT = 1.0f / 60.0f;
inline constexpr int OBSTACLE_LAYER = 8;

inline Quaternion Euler(float x, float y, float z) {
  return Quaternion(glm::radians(Vector3(x, y, z)));
}

// glm takes w first, so (1, 0, 0, 0) is no rotation. The scale defaults to 1; moving a box of
// another size with SetPose means passing its size here again.
inline PhysicsPose At(Vector3 position, Quaternion rotation = Quaternion(1, 0, 0, 0), Vector3 scale = Vector3(1)) {
  PhysicsPose pose;
  pose.position = position;
  pose.rotation = rotation;
  pose.scale = scale;
  return pose;
}

// A unit box scaled to `size` (as a scene's boxes are authored).
inline ColliderId AddBox(IPhysicsWorld& world, Vector3 center, Vector3 size, int layer = 0,
                         Quaternion rotation = Quaternion(1, 0, 0, 0), bool isTrigger = false,
                         void* userData = nullptr) {
  ColliderDesc desc;
  desc.shape = ColliderShape::Box;
  desc.layer = layer;
  desc.isTrigger = isTrigger;
  desc.userData = userData;
  // The size travels as the pose's scale, while desc.size keeps its default.
  return world.CreateCollider(desc, At(center, rotation, size));
}

inline ColliderId AddSphere(IPhysicsWorld& world, Vector3 center, float radius, int layer = 0,
                            bool isTrigger = false, void* userData = nullptr) {
  ColliderDesc desc;
  desc.shape = ColliderShape::Sphere;
  desc.radius = radius;
  desc.layer = layer;
  desc.isTrigger = isTrigger;
  desc.userData = userData;
  return world.CreateCollider(desc, At(center));
}

// A floor whose top face is at y = 0.
inline ColliderId AddFloor(IPhysicsWorld& world, float size = 60.0f) {
  return AddBox(world, Vector3(0, -0.5f, 0), Vector3(size, 1, size), OBSTACLE_LAYER);
}

// A slab whose top face rises at `degrees` along +x from the ground line x = startX.
inline ColliderId AddRamp(IPhysicsWorld& world, float startX, float degrees, float length = 12.0f,
                          float width = 6.0f, float thickness = 1.0f) {
  const float a = glm::radians(degrees);
  const Vector3 along(std::cos(a), std::sin(a), 0);
  const Vector3 normal(-std::sin(a), std::cos(a), 0);
  // Starts at the ground line, goes half the length up the slope, then half the thickness down
  // into the slab. With startX = 1 and 30 degrees the centre is about (6.446, 2.567).
  const Vector3 center = Vector3(startX, 0, 0) + along * (length * 0.5f) - normal * (thickness * 0.5f);
  return AddBox(world, center, Vector3(length, thickness, width), OBSTACLE_LAYER, Euler(0, 0, degrees));
}

// The height includes both round ends: 1.8 puts the centre 0.9 above the foot, with 0.4 of cap and
// 0.5 of straight side below it.
inline CharacterDesc Capsule(float radius = 0.4f, float height = 1.8f) {
  CharacterDesc desc;
  desc.radius = radius;
  desc.height = height;
  desc.stepOffset = 0.3f;
  desc.slopeLimit = 45.0f;
  return desc;
}

}  // namespace physics_test
