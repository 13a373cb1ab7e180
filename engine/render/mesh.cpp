// Mesh bookkeeping and the unit primitive builders.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <numbers>
#include <utility>

#include <glm/geometric.hpp>

#include "platform/render.h"

// Ids start at 1 and are never handed out twice in a run. Relaxed order suffices because only
// uniqueness matters, not the order of other memory.
uint64_t Mesh::NextId() {
  static std::atomic<uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

// A copy takes a fresh id, so caches keyed by id treat it as a separate mesh even though the
// version is carried over.
Mesh::Mesh(const Mesh& other)
    : name(other.name), vertices(other.vertices), indices(other.indices), version(other.version), id_(NextId()) {}

Mesh& Mesh::operator=(const Mesh& other) {
  if (this == &other) return *this;
  name = other.name;
  vertices = other.vertices;
  indices = other.indices;
  ++version;  // same id, new contents
  // Forces the bounds to be recomputed on the next LocalBounds() call.
  boundsVersion_ = ~0u;
  return *this;
}

const Bounds& Mesh::LocalBounds() const {
  // The vertex count catches vertices added or removed without a version change. Moving one in
  // place needs a new version, or the old box is returned.
  if (boundsVersion_ != version || boundsCount_ != vertices.size()) {
    if (vertices.empty()) {
      bounds_ = Bounds{};
    } else {
      Vector3 lo = vertices[0].position, hi = lo;
      for (const MeshVertex& v : vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
      }
      bounds_ = Bounds::FromMinMax(lo, hi);
    }
    boundsVersion_ = version;
    boundsCount_ = vertices.size();
  }
  return bounds_;
}

namespace {

constexpr float PI = std::numbers::pi_v<float>;

// Makes every triangle wind so that cross(b - a, c - a) agrees with its vertex normals.
void OrientTriangles(Mesh& mesh) {
  for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const MeshVertex& a = mesh.vertices[mesh.indices[i]];
    const MeshVertex& b = mesh.vertices[mesh.indices[i + 1]];
    const MeshVertex& c = mesh.vertices[mesh.indices[i + 2]];
    Vector3 face = glm::cross(b.position - a.position, c.position - a.position);
    // Swapping two corners reverses the winding. Summing the three normals gives the side the
    // triangle should face; a triangle without area has a zero cross product and is left alone.
    if (glm::dot(face, a.normal + b.normal + c.normal) < 0.0f) std::swap(mesh.indices[i + 1], mesh.indices[i + 2]);
  }
}

// A flat square of side 1 at center with outward normal n and texture up axis up.
void AddFace(Mesh& mesh, const Vector3& center, const Vector3& n, const Vector3& up) {
  // Texture right so that the picture reads unmirrored when the face is seen from the front.
  Vector3 right = glm::cross(n, up);
  // up has to be a unit vector at right angles to n, or the face is no longer a square of side 1.
  Vector3 u = right * 0.5f, v = up * 0.5f;
  uint32_t base = static_cast<uint32_t>(mesh.vertices.size());
  mesh.vertices.push_back({center - u - v, n, {0.0f, 0.0f}, {}});
  mesh.vertices.push_back({center - u + v, n, {0.0f, 1.0f}, {}});
  mesh.vertices.push_back({center + u + v, n, {1.0f, 1.0f}, {}});
  mesh.vertices.push_back({center + u - v, n, {1.0f, 0.0f}, {}});
  // Two triangles share the diagonal from corner 0 to corner 2. With base 4 the indices are 4, 5,
  // 6 and 4, 6, 7.
  for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) mesh.indices.push_back(base + i);
}

// A point of a surface of revolution about Y: radius, height, and the outward normal in the
// (radius, height) plane; v is the texture coordinate along the profile.
struct ProfilePoint {
  float radius;
  float y;
  Vector2 normal;
  float v;
};

// Sweeps the profile around Y, one row of vertices per point. Each row has segments + 1 vertices:
// the last repeats the first position but has u = 1 instead of 0, so the texture does not run
// backwards across the seam.
void AddLathe(Mesh& mesh, const std::vector<ProfilePoint>& profile, int segments) {
  uint32_t base = static_cast<uint32_t>(mesh.vertices.size());
  const uint32_t stride = static_cast<uint32_t>(segments + 1);
  for (const ProfilePoint& p : profile) {
    for (int j = 0; j <= segments; ++j) {
      float a = 2.0f * PI * static_cast<float>(j) / static_cast<float>(segments);
      float c = std::cos(a), s = std::sin(a);
      Vector3 n = glm::normalize(Vector3(p.normal.x * c, p.normal.y, p.normal.x * s));
      mesh.vertices.push_back({Vector3(p.radius * c, p.y, p.radius * s), n,
                               {static_cast<float>(j) / static_cast<float>(segments), p.v}, {}});
    }
  }
  for (size_t k = 0; k + 1 < profile.size(); ++k) {
    // At a pole the whole row falls on one point, so one triangle of each quad has no area and is
    // skipped. Two poles in a row leave nothing to draw.
    bool topPole = profile[k].radius <= 0.0f, bottomPole = profile[k + 1].radius <= 0.0f;
    if (topPole && bottomPole) continue;
    for (uint32_t j = 0; j < static_cast<uint32_t>(segments); ++j) {
      // a and d lie on row k, b and c on the next one. With 3 segments the stride is 4, so k = 1
      // and j = 2 give a = 6, b = 10, c = 11, d = 7.
      uint32_t a = base + static_cast<uint32_t>(k) * stride + j, b = a + stride, c = b + 1, d = a + 1;
      if (!topPole) {
        for (uint32_t i : {a, b, d}) mesh.indices.push_back(i);
      }
      if (!bottomPole) {
        for (uint32_t i : {d, b, c}) mesh.indices.push_back(i);
      }
    }
  }
}

// Adds a fan around a centre vertex. The rim has its own vertices because its flat normal differs
// from the side's, which keeps the edge sharp. The texture is mapped as a disc centred on (0.5,
// 0.5).
void AddCap(Mesh& mesh, float y, float radius, int segments, bool top) {
  Vector3 n(0.0f, top ? 1.0f : -1.0f, 0.0f);
  uint32_t center = static_cast<uint32_t>(mesh.vertices.size());
  mesh.vertices.push_back({Vector3(0.0f, y, 0.0f), n, {0.5f, 0.5f}, {}});
  for (int j = 0; j <= segments; ++j) {
    float a = 2.0f * PI * static_cast<float>(j) / static_cast<float>(segments);
    float c = std::cos(a), s = std::sin(a);
    mesh.vertices.push_back({Vector3(radius * c, y, radius * s), n, {0.5f + 0.5f * c, 0.5f + 0.5f * s}, {}});
  }
  for (uint32_t j = 0; j < static_cast<uint32_t>(segments); ++j)
    for (uint32_t i : {center, center + 1 + j, center + 2 + j}) mesh.indices.push_back(i);
}

// The last step of each builder: the helpers emit triangles without regard to winding, and it is
// settled here from the normals.
std::shared_ptr<Mesh> Finish(std::shared_ptr<Mesh> mesh, const char* name) {
  mesh->name = name;
  OrientTriangles(*mesh);
  return mesh;
}

}  // namespace

std::shared_ptr<Mesh> CreateBoxMesh() {
  auto mesh = std::make_shared<Mesh>();
  const Vector3 X(1, 0, 0), Y(0, 1, 0), Z(0, 0, 1);
  AddFace(*mesh, X * 0.5f, X, Y);
  AddFace(*mesh, -X * 0.5f, -X, Y);
  AddFace(*mesh, Z * 0.5f, Z, Y);
  AddFace(*mesh, -Z * 0.5f, -Z, Y);
  // The top and bottom need a Z axis as texture up, since Y is their normal and the cross product
  // in AddFace would be zero.
  AddFace(*mesh, Y * 0.5f, Y, Z);
  AddFace(*mesh, -Y * 0.5f, -Y, -Z);
  return Finish(mesh, "box");
}

std::shared_ptr<Mesh> CreateSphereMesh(int segments, int rings) {
  // Fewer than 3 segments or 2 rings would enclose no volume, so smaller arguments are raised.
  segments = std::max(segments, 3);
  rings = std::max(rings, 2);
  std::vector<ProfilePoint> profile;
  for (int k = 0; k <= rings; ++k) {
    float a = PI * static_cast<float>(k) / static_cast<float>(rings);
    // The sine of a float pi is not exactly 0. Setting it to 0 puts the last row exactly on the
    // axis, where AddLathe treats it as a pole.
    float s = k == rings ? 0.0f : std::sin(a);
    profile.push_back({0.5f * s, 0.5f * std::cos(a), {s, std::cos(a)}, 1.0f - static_cast<float>(k) / static_cast<float>(rings)});
  }
  auto mesh = std::make_shared<Mesh>();
  AddLathe(*mesh, profile, segments);
  return Finish(mesh, "sphere");
}

// rings counts the steps in each hemisphere. Both hemispheres end in an equator row, at y 0.5 and
// -0.5, and the band between those rows forms the straight part. The whole is 2 high.
std::shared_ptr<Mesh> CreateCapsuleMesh(int segments, int rings) {
  segments = std::max(segments, 3);
  rings = std::max(rings, 1);
  // Arc length of the profile: two quarter circles of radius 0.5 and the straight part of 1.
  const float total = PI * 0.5f + 1.0f;
  std::vector<ProfilePoint> profile;
  for (int k = 0; k <= rings; ++k) {  // top hemisphere, pole to equator
    float a = 0.5f * PI * static_cast<float>(k) / static_cast<float>(rings);
    float s = std::sin(a), c = std::cos(a);
    // v falls with the length walked along the profile, so the texture is not stretched: the total
    // is about 2.571, the top equator lies at 0.785 and gets v of about 0.694.
    profile.push_back({0.5f * s, 0.5f + 0.5f * c, {s, c}, 1.0f - (0.5f * a) / total});
  }
  for (int k = 0; k <= rings; ++k) {  // bottom hemisphere, equator to pole
    float a = 0.5f * PI * static_cast<float>(k) / static_cast<float>(rings);
    float s = k == rings ? 0.0f : std::cos(a), c = std::sin(a);
    // Starts after the top quarter circle and the straight part, 1.785 along, so v runs from about
    // 0.306 at this equator to 0 at the pole.
    profile.push_back({0.5f * s, -0.5f - 0.5f * c, {s, -c}, 1.0f - (0.25f * PI + 1.0f + 0.5f * a) / total});
  }
  auto mesh = std::make_shared<Mesh>();
  AddLathe(*mesh, profile, segments);
  return Finish(mesh, "capsule");
}

std::shared_ptr<Mesh> CreateCylinderMesh(int segments) {
  segments = std::max(segments, 3);
  auto mesh = std::make_shared<Mesh>();
  // Two profile points with the same sideways normal make a smooth side 2 high; the caps are added
  // separately.
  AddLathe(*mesh, {{0.5f, 1.0f, {1.0f, 0.0f}, 1.0f}, {0.5f, -1.0f, {1.0f, 0.0f}, 0.0f}}, segments);
  AddCap(*mesh, 1.0f, 0.5f, segments, true);
  AddCap(*mesh, -1.0f, 0.5f, segments, false);
  return Finish(mesh, "cylinder");
}

std::shared_ptr<Mesh> CreatePlaneMesh() {
  auto mesh = std::make_shared<Mesh>();
  AddFace(*mesh, Vector3(0.0f), Vector3(0, 1, 0), Vector3(0, 0, 1));
  return Finish(mesh, "plane");
}

std::shared_ptr<Mesh> CreateQuadMesh() {
  auto mesh = std::make_shared<Mesh>();
  // Faces -Z. AddFace then derives +X as texture right, so the picture reads correctly when seen
  // from the -Z side.
  AddFace(*mesh, Vector3(0.0f), Vector3(0, 0, -1), Vector3(0, 1, 0));
  return Finish(mesh, "quad");
}

MeshPtr GetPrimitiveMesh(std::string_view name) {
  // The first call builds all six, whichever name is asked for, and initialisation of static
  // locals is thread-safe. Callers share these meshes, and an unknown name gives null.
  static const MeshPtr box = CreateBoxMesh(), sphere = CreateSphereMesh(), capsule = CreateCapsuleMesh(),
                       cylinder = CreateCylinderMesh(), plane = CreatePlaneMesh(), quad = CreateQuadMesh();
  if (name == "box") return box;
  if (name == "sphere") return sphere;
  if (name == "capsule") return capsule;
  if (name == "cylinder") return cylinder;
  if (name == "plane") return plane;
  if (name == "quad") return quad;
  return nullptr;
}
