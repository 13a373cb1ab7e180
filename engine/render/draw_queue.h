#pragma once
// What one frame draws, in drawing order: the backend-neutral half of the renderer. Items are
// culled against the view volume as they come, then Build() orders them into batches:
//   1. Opaque       opaque meshes without the through-wall flag, grouped by state, texture, mesh
//   2. ThroughWall  every "_UseAlwayShow" mesh again, flat in its colour where it is hidden
//   3. OpaqueShown  the opaque "_UseAlwayShow" meshes themselves
//   4. Transparent  transparent meshes and unlit quads (billboards, sprites, trails, particles),
//                   by queue, then back to front; neighbours that share a state share a batch
// Lines and the UI are kept beside them, in submission order.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/render.h"
#include "platform/ui_draw.h"

namespace engine {

struct UnlitVertex {
  Vector3 position;
  Vector2 uv;  // v = 0 at the top row of the image
  uint8_t r, g, b, a;
};
UnlitVertex MakeUnlitVertex(const Vector3& position, const Vector2& uv, const Color& color);

enum class UnlitBlend : uint8_t { Alpha, Additive };

struct MeshItem {
  MeshPtr mesh;
  ImagePtr texture;
  Matrix4 model;
  MaterialRenderState state;
  Vector4 textureST;   // uv scale (xy) and offset (zw)
  uint64_t stateKey;   // the pipeline state packed for sorting, queue first
  float depth;         // of the bounds centre along the camera's forward axis
};

// An opaque mesh that can cast the sun's shadow, kept whether or not the camera sees it.
struct ShadowCaster {
  MeshPtr mesh;
  Matrix4 model;
  Bounds world;
  bool still;  // its object never moves
};

struct UnlitItem {
  ImagePtr texture;  // null: plain colour
  UnlitBlend blend;
  bool depthWrite;
  float alphaCutoff;
  int queue;
  float depth;
  uint32_t firstVertex;  // triangles in UnlitVertices()
  uint32_t vertexCount;
};

enum class DrawPass : uint8_t { Opaque, ThroughWall, OpaqueShown, Transparent };
enum class BatchKind : uint8_t { Mesh, Silhouette, Unlit };

// Consecutive UI triangles sharing a texture and a clip rectangle.
struct UiRun {
  ImagePtr texture;
  bool clip;
  Rect clipRect;
  uint32_t firstVertex;  // in UiVertices()
  uint32_t vertexCount;
};

// The soft round dot particles use when they have no texture.
const ImagePtr& SoftDotImage();

// Items Order()[begin, end) of one kind (indices into Meshes() or Unlits()) drawn together.
struct DrawBatch {
  DrawPass pass;
  BatchKind kind;
  uint32_t begin;
  uint32_t end;
};

class DrawQueue {
 public:
  // Empties the queue for a frame seen by camera through a viewport of this aspect; with
  // casters, every mesh that can cast a shadow is also kept in Casters(), seen or not. Given the
  // viewport's height in pixels, round primitives that look small are drawn from coarser meshes.
  void Begin(const Camera& camera, float aspect, bool casters = false, float viewHeight = 0.0f);
  // Adds a mesh; false (nothing added to the view) when it is empty or outside the view volume.
  // A sphere or capsule whose radius would show below COARSE_RADIUS_PIXELS is drawn from its
  // coarse mesh (CoarseMeshOf): its outline then moves by half a pixel at most.
  bool AddMesh(const MeshPtr& mesh, const Material& material, const Matrix4& model, bool still = false);
  // Adds unlit triangles whose depth along the camera's forward axis is depth.
  void AddUnlit(std::span<const UnlitVertex> vertices, const ImagePtr& texture, UnlitBlend blend, bool depthWrite,
                float alphaCutoff, float depth, int queue = RENDER_QUEUE_TRANSPARENT);
  // Camera-facing or upright picture quad.
  void AddBillboard(const ImagePtr& image, const Vector3& center, const Vector2& size, const Color& tint,
                    BillboardMode mode);
  // The unit quad in local XY moved by model.
  void AddSprite(const ImagePtr& image, const Matrix4& model, const Color& tint);
  // A ribbon facing the camera; fewer than two points add nothing.
  void AddTrail(const Trail& trail);
  void AddParticles(std::span<const Particle> particles, const ImagePtr& texture, bool additive);
  void AddLine(const Vector3& from, const Vector3& to, const Color& color, bool onTop);
  void AddUi(const UiDrawList& list);

  // Orders everything added since Begin into Batches().
  void Build();

  const Camera& GetCamera() const { return camera_; }
  float Aspect() const { return aspect_; }
  const Matrix4& ViewProjection() const { return viewProjection_; }
  // Distance of a point in front of the camera along its forward axis.
  float DepthOf(const Vector3& world) const { return glm::dot(world - camera_.position, forward_); }

  const std::vector<MeshItem>& Meshes() const { return meshes_; }
  const std::vector<UnlitItem>& Unlits() const { return unlits_; }
  const std::vector<UnlitVertex>& UnlitVertices() const { return unlitVertices_; }
  const std::vector<DrawBatch>& Batches() const { return batches_; }
  const std::vector<uint32_t>& Order() const { return order_; }
  int CulledCount() const { return culled_; }
  const std::vector<ShadowCaster>& Casters() const { return casters_; }
  // Whether meshes drawn in this state cast the sun's shadow (opaque, nothing cut out).
  static bool CastsShadow(const MaterialRenderState& state);
  // Pairs of line ends, depth-tested and on top.
  const std::vector<UnlitVertex>& Lines() const { return lines_; }
  const std::vector<UnlitVertex>& LinesOnTop() const { return linesOnTop_; }
  const std::vector<UiVertex>& UiVertices() const { return uiVertices_; }
  const std::vector<UiRun>& UiRuns() const { return uiRuns_; }

  static uint64_t PackState(const MaterialRenderState& state);
  static constexpr float COARSE_RADIUS_PIXELS = 25.0f;

 private:
  void AddBatch(DrawPass pass, BatchKind kind, uint32_t index);
  const MeshPtr& Detailed(const MeshPtr& mesh, const Bounds& world) const;

  Camera camera_;
  float aspect_ = 1.0f;
  Vector3 forward_{0.0f, 0.0f, 1.0f};
  float pixelsPerUnit_ = 0.0f;  // a length's pixels at depth 1 (at any depth when orthographic); 0: full detail
  Matrix4 viewProjection_{1.0f};
  FrustumPlanes planes_{};
  std::vector<MeshItem> meshes_;
  std::vector<UnlitItem> unlits_;
  std::vector<UnlitVertex> unlitVertices_;
  std::vector<DrawBatch> batches_;
  std::vector<uint32_t> order_;
  std::vector<UnlitVertex> lines_;
  std::vector<UnlitVertex> linesOnTop_;
  std::vector<UiVertex> uiVertices_;
  std::vector<UiRun> uiRuns_;
  std::vector<UnlitVertex> scratch_;
  std::vector<ShadowCaster> casters_;
  bool keepCasters_ = false;
  int culled_ = 0;
};

}  // namespace engine
