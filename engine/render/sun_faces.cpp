/*
 * Sorts a mesh's flat triangles into groups by normal, then writes one full index list per
 * combination of groups facing the sun. SunFacingMask later picks the list for an instance, and
 * its bits follow the order of the normals found here.
 */
#include "engine/render/sun_faces.h"

#include <cmath>

#include <glm/geometric.hpp>

namespace engine {
namespace {

constexpr float SAME_NORMAL = 1e-5f;
// A group counts as turned away below this: far beyond the rounding of the shader's products.
constexpr float AWAY = -1e-3f;

bool Same(const Vector3& a, const Vector3& b) {
  return std::fabs(a.x - b.x) <= SAME_NORMAL && std::fabs(a.y - b.y) <= SAME_NORMAL &&
         std::fabs(a.z - b.z) <= SAME_NORMAL;
}

}  // namespace

SunFaces SplitSunFaces(const std::vector<MeshVertex>& vertices, const std::vector<uint32_t>& indices) {
  SunFaces faces;
  // Drops an incomplete last triangle: 8 indices count as 6.
  faces.indexCount = static_cast<uint32_t>(indices.size() / 3 * 3);
  std::vector<int> group(faces.indexCount / 3, -1);
  for (size_t t = 0; t < group.size(); ++t) {
    const Vector3& n = vertices[indices[t * 3]].normal;
    if (!Same(n, vertices[indices[t * 3 + 1]].normal) || !Same(n, vertices[indices[t * 3 + 2]].normal)) continue;
    size_t g = 0;
    while (g < faces.normals.size() && !Same(faces.normals[g], n)) ++g;
    if (g == faces.normals.size()) {
      // A seventh distinct normal gives up the split, which bounds the lists at 64.
      if (g == SunFaces::MAX_GROUPS) return SunFaces{};
      faces.normals.push_back(n);
    }
    group[t] = static_cast<int>(g);
  }
  if (faces.normals.empty()) return SunFaces{};
  // Three groups give masks 0 to 7, so 8 lists.
  const uint32_t masks = faces.AllFacing() + 1;
  faces.indices.reserve(static_cast<size_t>(masks) * faces.indexCount);
  faces.facing.resize(masks);
  for (uint32_t m = 0; m < masks; ++m) {
    auto list = [&](bool facing) {
      for (size_t t = 0; t < group.size(); ++t) {
        // Mask 5 puts groups 0 and 2 first and group 1 last; triangles without a group come first
        // under all masks.
        const bool towards = group[t] < 0 || (m >> group[t] & 1u);
        if (towards == facing) faces.indices.insert(faces.indices.end(), &indices[t * 3], &indices[t * 3] + 3);
      }
    };
    list(true);
    // Subtracting the earlier lists leaves the facing count of this list alone.
    faces.facing[m] = static_cast<uint32_t>(faces.indices.size() - static_cast<size_t>(m) * faces.indexCount);
    list(false);
  }
  return faces;
}

uint32_t SunFacingMask(const SunFaces& faces, const glm::mat3& normalMatrix, const Vector3& toLight) {
  uint32_t mask = 0;
  for (size_t g = 0; g < faces.normals.size(); ++g) {
    const Vector3 n = normalMatrix * faces.normals[g];
    // Dividing by the length makes the margin independent of scale. The negated test also keeps a
    // NaN length as facing.
    const float length = glm::length(n);
    // A normal the matrix crushes is left facing: the shader's normalize gives no sure sign.
    if (!(length > 1e-6f) || glm::dot(n, toLight) / length >= AWAY) mask |= 1u << g;
  }
  return mask;
}

}  // namespace engine
