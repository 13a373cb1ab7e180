// Box triangulation, the bake key and path length: plain geometry with no library behind it.
#include <cmath>
#include <cstring>

#include "platform/navigation.h"

namespace {

// Appends one triangle so that cross(b - a, c - a) points along `outward`: the bake takes a
// face as walkable only when its wound normal points up.
void AppendTriangle(NavBuildInput& input, int32_t a, int32_t b, int32_t c, const Vector3& outward) {
  const Vector3& va = input.vertices[a];
  const Vector3 normal = glm::cross(input.vertices[b] - va, input.vertices[c] - va);
  // Swapping two corners reverses the normal. With a = (0,0,0), b = (1,0,0), c = (0,0,1) the cross
  // product is (0,-1,0); against an upward `outward` the dot product is -1, so the triangle is
  // stored as a, c, b. A triangle without area gives 0 and keeps its order.
  if (glm::dot(normal, outward) < 0.0f) std::swap(b, c);
  input.indices.insert(input.indices.end(), {a, b, c});
}

// The state carries over from call to call, so the same values fed in another order give another
// hash.
class Fnv1a {
 public:
  void Bytes(const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
      hash_ ^= p[i];
      hash_ *= 0x100000001b3ull;
    }
  }
  void Float(float value) {
    if (value == 0.0f) value = 0.0f;  // -0 and +0 bake alike
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    Bytes(&bits, sizeof bits);
  }
  void Int(uint64_t value) { Bytes(&value, sizeof value); }
  uint64_t Value() const { return hash_; }

 private:
  uint64_t hash_ = 0xcbf29ce484222325ull;
};

}  // namespace

void AppendNavBox(NavBuildInput& input, const NavBox& box) {
  const glm::quat rotation = glm::normalize(box.rotation);
  // With a negative extent the faces across that axis would lie on the side opposite to their
  // `outward`, and would be wound inside out.
  const Vector3 half = glm::abs(box.halfExtents);
  const auto base = static_cast<int32_t>(input.vertices.size());
  // Must come before the indices are added: the triangle count so far is the solid's first
  // triangle. 12 is two triangles for each of six faces.
  input.solids.push_back({static_cast<int32_t>(input.indices.size() / 3), 12});
  // Corner i has its x, y, z signs in bits 0, 1, 2.
  for (int i = 0; i < 8; ++i) {
    const Vector3 local((i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y, (i & 4) ? half.z : -half.z);
    input.vertices.push_back(box.center + rotation * local);
  }
  for (int axis = 0; axis < 3; ++axis) {
    const int u = 1 << ((axis + 1) % 3);
    const int v = 1 << ((axis + 2) % 3);
    for (int side = 0; side < 2; ++side) {
      // The face's four corners share the bit of `axis` and differ in `u` and `v`. For the top
      // face, axis 1 and side 1, fixed is 2, u is 4 and v is 1, giving corners 2, 6, 3 and 7.
      const int fixed = side ? (1 << axis) : 0;
      Vector3 direction(0.0f);
      direction[axis] = side ? 1.0f : -1.0f;
      const Vector3 outward = rotation * direction;
      const int32_t c00 = base + fixed, c10 = base + (fixed | u), c01 = base + (fixed | v),
                    c11 = base + (fixed | u | v);
      AppendTriangle(input, c00, c10, c11, outward);
      AppendTriangle(input, c00, c11, c01, outward);
    }
  }
}

NavBuildInput NavInputFromBoxes(const std::vector<NavBox>& boxes, const NavBuildSettings& settings) {
  NavBuildInput input;
  input.settings = settings;
  input.vertices.reserve(boxes.size() * 8);
  input.indices.reserve(boxes.size() * 36);
  input.solids.reserve(boxes.size());
  for (const NavBox& box : boxes) AppendNavBox(input, box);
  return input;
}

uint64_t HashInput(const NavBuildInput& input) {
  Fnv1a hash;
  // Each list is preceded by its length, so a value moving from the end of one list to the start
  // of the next still changes the key.
  hash.Int(input.vertices.size());
  for (const Vector3& v : input.vertices) {
    hash.Float(v.x);
    hash.Float(v.y);
    hash.Float(v.z);
  }
  hash.Int(input.indices.size());
  hash.Bytes(input.indices.data(), input.indices.size() * sizeof(int32_t));
  hash.Int(input.solids.size());
  for (const NavSolid& solid : input.solids) {
    hash.Int(static_cast<uint64_t>(static_cast<uint32_t>(solid.firstTriangle)));
    hash.Int(static_cast<uint64_t>(static_cast<uint32_t>(solid.triangleCount)));
  }
  const NavBuildSettings& s = input.settings;
  // Inputs that differ only in a setting left out of this list share a key, so a new setting that
  // affects the bake has to be added here.
  for (float value : {s.agentRadius, s.agentHeight, s.agentMaxClimb, s.agentMaxSlope, s.cellSize, s.cellHeight,
                      s.minRegionArea, s.mergeRegionArea, s.edgeMaxLength, s.edgeMaxError, s.detailSampleDistance,
                      s.detailSampleMaxError}) {
    hash.Float(value);
  }
  return hash.Value();
}

float NavPath::Length() const {
  float length = 0.0f;
  // Starting at 1 makes a path with no corners or a single one measure 0.
  for (size_t i = 1; i < corners.size(); ++i) length += glm::distance(corners[i - 1], corners[i]);
  return length;
}
