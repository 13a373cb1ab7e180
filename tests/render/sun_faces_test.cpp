#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/sun_faces.h"
#include "platform/render.h"

using engine::SplitSunFaces;
using engine::SunFaces;
using engine::SunFacingMask;

namespace {

using Triangle = std::array<uint32_t, 3>;

std::vector<Triangle> Triangles(const uint32_t* indices, size_t count) {
  std::vector<Triangle> t;
  for (size_t i = 0; i + 2 < count; i += 3) t.push_back({indices[i], indices[i + 1], indices[i + 2]});
  std::sort(t.begin(), t.end());
  return t;
}

glm::mat3 NormalMatrix(const Matrix4& model) { return glm::transpose(glm::inverse(glm::mat3(model))); }

// A vertex normal as the lit vertex shader turns it, dotted with the way to the sun.
float Lit(const Vector3& normal, const glm::mat3& normalMatrix, const Vector3& toLight) {
  return glm::dot(glm::normalize(normalMatrix * normal), toLight);
}

MeshVertex At(const Vector3& position, const Vector3& normal) {
  MeshVertex v;
  v.position = position;
  v.normal = normal;
  return v;
}

}  // namespace

// Instances of the box turned every way under suns from many sides: the part drawn without the
// shadow read holds only triangles the shader lights with zero at every vertex, both parts
// together are the mesh's triangles, and the number left out is that of the faces turned away.
TEST(SunFaces, BoxPartsHoldEveryTriangleAndLeaveOutOnlyUnlitOnes) {
  const MeshPtr box = GetPrimitiveMesh("box");
  ASSERT_TRUE(box);
  const SunFaces faces = SplitSunFaces(box->vertices, box->indices);
  ASSERT_TRUE(faces.Splits());
  ASSERT_EQ(faces.normals.size(), 6u);
  const auto all = Triangles(box->indices.data(), box->indices.size());
  struct Case {
    const char* name;
    Vector3 toLight;
    Matrix4 model;
    size_t awayTriangles;
  };
  const Matrix4 one(1.0f);
  const Case cases[] = {
      {"sun overhead: the bottom (the sides are grazed)", {0, 1, 0}, one, 2},
      {"sun overhead, box upside down", {0, 1, 0}, glm::rotate(one, glm::radians(180.0f), Vector3(1, 0, 0)), 2},
      {"sun from a corner", glm::normalize(Vector3(1, 1, 1)), one, 6},
      {"sun from a corner, stretched box", glm::normalize(Vector3(1, 1, 1)), glm::scale(one, Vector3(8, 0.2f, 3)), 6},
      {"low sun along two walls", glm::normalize(Vector3(1, 0.3f, 0)), one, 4},
      {"box on its side, sun overhead", {0, 1, 0}, glm::rotate(one, glm::radians(90.0f), Vector3(0, 0, 1)), 2},
      {"turned box, slanted sun", glm::normalize(Vector3(-0.35f, 1.0f, -0.45f)),
       glm::rotate(one, glm::radians(33.0f), glm::normalize(Vector3(0.2f, 1, 0.1f))), 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const glm::mat3 normal = NormalMatrix(c.model);
    const uint32_t mask = SunFacingMask(faces, normal, c.toLight);
    const uint32_t* list = faces.indices.data() + static_cast<size_t>(mask) * faces.indexCount;
    const uint32_t facing = faces.facing[mask];
    auto parts = Triangles(list, facing);
    const auto away = Triangles(list + facing, faces.indexCount - facing);
    EXPECT_EQ(away.size(), c.awayTriangles);
    for (const Triangle& t : away)
      for (uint32_t v : t) EXPECT_LT(Lit(box->vertices[v].normal, normal, c.toLight), 0.0f);
    parts.insert(parts.end(), away.begin(), away.end());
    std::sort(parts.begin(), parts.end());
    EXPECT_EQ(parts, all);
  }
}

// Only meshes whose flat triangles share a few normals are split; a triangle whose vertex normals
// differ (smooth shading) is always drawn with the shadow read, whichever way it faces.
TEST(SunFaces, SmoothTrianglesStayWithTheShadowRead) {
  const MeshPtr sphere = GetPrimitiveMesh("sphere");
  ASSERT_TRUE(sphere);
  EXPECT_FALSE(SplitSunFaces(sphere->vertices, sphere->indices).Splits());

  // A flat triangle facing down and a smooth one whose normals all point down-ish, under an
  // overhead sun: only the flat one is left out.
  const Vector3 down(0, -1, 0);
  std::vector<MeshVertex> vertices = {At({0, 0, 0}, down), At({1, 0, 0}, down), At({0, 0, 1}, down),
                                      At({0, 1, 0}, glm::normalize(Vector3(0.1f, -1, 0))),
                                      At({1, 1, 0}, glm::normalize(Vector3(-0.1f, -1, 0))),
                                      At({0, 1, 1}, down)};
  const SunFaces faces = SplitSunFaces(vertices, {0, 1, 2, 3, 4, 5});
  ASSERT_EQ(faces.normals.size(), 1u);
  const uint32_t mask = SunFacingMask(faces, glm::mat3(1.0f), Vector3(0, 1, 0));
  EXPECT_EQ(mask, 0u);
  EXPECT_EQ(faces.facing[mask], 3u);
  const uint32_t* list = faces.indices.data() + static_cast<size_t>(mask) * faces.indexCount;
  EXPECT_EQ(Triangles(list, 3), (std::vector<Triangle>{{3, 4, 5}}));
  EXPECT_EQ(Triangles(list + 3, 3), (std::vector<Triangle>{{0, 1, 2}}));

  // More flat normals than there are groups: no split.
  std::vector<MeshVertex> fan;
  std::vector<uint32_t> indices;
  for (size_t i = 0; i <= SunFaces::MAX_GROUPS; ++i) {
    const float a = static_cast<float>(i);
    const Vector3 n = glm::normalize(Vector3(std::cos(a), 0.5f, std::sin(a)));
    for (int k = 0; k < 3; ++k) {
      indices.push_back(static_cast<uint32_t>(fan.size()));
      fan.push_back(At({a, static_cast<float>(k), 0}, n));
    }
  }
  EXPECT_FALSE(SplitSunFaces(fan, indices).Splits());
}

// A normal matrix that crushes a face's normal, or a sun grazing a face within the shader's
// rounding, keeps that face with the shadow read.
TEST(SunFaces, UnsureFacesKeepTheShadowRead) {
  const MeshPtr box = GetPrimitiveMesh("box");
  ASSERT_TRUE(box);
  const SunFaces faces = SplitSunFaces(box->vertices, box->indices);
  glm::mat3 crushed(1.0f);
  crushed[1][1] = 0.0f;
  const Vector3 overhead(0, 1, 0);
  const uint32_t flat = SunFacingMask(faces, crushed, overhead);
  const uint32_t whole = SunFacingMask(faces, glm::mat3(1.0f), overhead);
  EXPECT_EQ(__builtin_popcount(whole), 5) << "the top and the four sides the sun grazes";
  EXPECT_EQ(__builtin_popcount(flat), 6) << "no top or bottom normal to trust";
  const Vector3 grazing = glm::normalize(Vector3(1, 0, -1e-5f));
  EXPECT_EQ(__builtin_popcount(SunFacingMask(faces, glm::mat3(1.0f), grazing)), 5);
}
