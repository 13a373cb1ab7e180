#pragma once
// Faces turned from the sun get no sunlight, so they need no shadow-map read. A mesh's flat
// triangles (all three vertex normals alike) are grouped by normal; for each set of groups that
// an instance turns towards the sun (a mask), the mesh's triangles are listed facing ones first:
// a draw reads the shadow map for the first part only.
#include <cstdint>
#include <vector>

#include <glm/mat3x3.hpp>

#include "platform/render.h"

namespace engine {

struct SunFaces {
  // Flat groups (at most MAX_GROUPS); none when the mesh cannot be split (no flat triangles, or
  // more normals than that).
  static constexpr size_t MAX_GROUPS = 6;
  std::vector<Vector3> normals;
  // For each mask m (bit g set: group g may face the sun), indices
  // [m * indexCount, m * indexCount + facing[m]) are the triangles that may face it (its groups
  // and every triangle of no group), the rest of the m-th list those of the other groups.
  std::vector<uint32_t> indices;
  std::vector<uint32_t> facing;
  uint32_t indexCount = 0;

  bool Splits() const { return !normals.empty(); }
  uint32_t AllFacing() const { return (1u << normals.size()) - 1u; }
};

// The groups and lists of a triangle list (indices in threes, all within the vertices).
SunFaces SplitSunFaces(const std::vector<MeshVertex>& vertices, const std::vector<uint32_t>& indices);

// The mask of the groups that an instance with this normal matrix does not turn away from the
// sun (toLight: unit vector towards it). A group left out is turned away by a clear margin, so
// its lit value max(dot(n, toLight), 0) is 0 wherever the vertex shader computes it.
uint32_t SunFacingMask(const SunFaces& faces, const glm::mat3& normalMatrix, const Vector3& toLight);

}  // namespace engine
