/*
 * Collects what a frame draws and turns it into ordered batches. Begin stores values derived from
 * the camera and empties the lists; the Add calls then append items or vertices, skipping meshes
 * outside the view; Build sorts meshes and unlit items and joins neighbours that can share a draw.
 * Most unlit shapes are built in a shared scratch buffer and copied out. Lines and UI vertices
 * stay outside Build and keep the order they were added in. Begin must come first, since culling,
 * depth and facing depend on its camera.
 */
#include "engine/render/draw_queue.h"

#include "engine/render/shadow_layout.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace engine {
namespace {

uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

uint64_t TextureKey(const ImagePtr& image) { return image ? image->id : 0; }

}  // namespace

UnlitVertex MakeUnlitVertex(const Vector3& position, const Vector2& uv, const Color& c) {
  return UnlitVertex{position, uv, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

// Packs the state into 36 bits with the queue highest, so sorting by key sorts by queue first. The
// cutoff is rounded to a byte, 0.5 giving lround(127.5) = 128, and counts only with alpha test on,
// so an unused cutoff does not split batches. Queues above 8191 share one value here.
uint64_t DrawQueue::PackState(const MaterialRenderState& s) {
  uint64_t key = static_cast<uint64_t>(std::clamp(s.queue, 0, 8191));
  key = (key << 1) | (s.blend ? 1u : 0u);
  key = (key << 4) | static_cast<uint64_t>(s.srcBlend & 15);
  key = (key << 4) | static_cast<uint64_t>(s.dstBlend & 15);
  key = (key << 1) | (s.depthWrite ? 1u : 0u);
  key = (key << 2) | static_cast<uint64_t>(s.cull);
  key = (key << 1) | (s.premultiplyAlpha ? 1u : 0u);
  key = (key << 1) | (s.transparentSurface ? 1u : 0u);
  key = (key << 1) | (s.alphaTest ? 1u : 0u);
  key = (key << 8) | (s.alphaTest ? ToByte(s.alphaCutoff) : 0u);
  return key;
}

bool DrawQueue::CastsShadow(const MaterialRenderState& s) {
  return !s.sortBackToFront && !s.blend && !s.transparentSurface && !s.alphaTest;  // cut-outs would cast squares
}

// A zero, negative or non-finite aspect becomes 1, so the projection stays usable. Without a
// usable viewHeight pixelsPerUnit_ is 0, which makes Detailed answer the full mesh.
void DrawQueue::Begin(const Camera& camera, float aspect, bool casters, float viewHeight) {
  camera_ = camera;
  keepCasters_ = casters;
  casters_.clear();
  aspect_ = aspect > 0.0f && std::isfinite(aspect) ? aspect : 1.0f;
  forward_ = camera.Forward();
  viewProjection_ = CameraViewProjection(camera, aspect_);
  planes_ = CalculateFrustumPlanes(viewProjection_);
  // The projection's y scale is 1 / tan(half the view angle), or 1 / half the view height.
  pixelsPerUnit_ = viewHeight > 0.0f && std::isfinite(viewHeight)
                       ? viewHeight * 0.5f * CameraProjectionMatrix(camera, aspect_)[1][1]
                       : 0.0f;
  meshes_.clear();
  unlits_.clear();
  unlitVertices_.clear();
  batches_.clear();
  order_.clear();
  lines_.clear();
  linesOnTop_.clear();
  uiVertices_.clear();
  uiRuns_.clear();
  culled_ = 0;
}

// The caster is recorded before the view test, because a mesh outside the view can still throw its
// shadow into it. So false means nothing will be drawn, not that nothing was kept. Casters hold
// the full mesh; the visible item may get the coarse one.
bool DrawQueue::AddMesh(const MeshPtr& mesh, const Material& material, const Matrix4& model, bool still) {
  if (!mesh || mesh->indices.empty() || mesh->vertices.empty()) return false;
  Bounds world = TransformBounds(mesh->LocalBounds(), model);
  const MaterialRenderState& state = material.RenderState();
  if (keepCasters_ && CastsShadow(state)) casters_.push_back(ShadowCaster{mesh, model, world, still});
  if (!TestPlanesAABB(planes_, world)) {
    ++culled_;
    return false;
  }
  Vector2 scale = material.MainTextureScale(), offset = material.MainTextureOffset();
  meshes_.push_back(MeshItem{Detailed(mesh, world), material.MainTexture(), model, state, Vector4(scale, offset),
                             PackState(state), DepthOf(world.center)});
  return true;
}

// Picks the coarse mesh when the projected radius is below COARSE_RADIUS_PIXELS. With a view 1080
// high and a 90 degree angle pixelsPerUnit_ is 540; a box of radius 1 centred at depth 11 has
// nearest depth 10, so its radius counts as 54 pixels. An orthographic size does not change with
// distance, so depth is 1 there. A box that reaches the camera keeps the full mesh.
const MeshPtr& DrawQueue::Detailed(const MeshPtr& mesh, const Bounds& world) const {
  if (pixelsPerUnit_ <= 0.0f) return mesh;
  const MeshPtr& coarse = CoarseMeshOf(mesh);
  if (coarse == mesh) return mesh;
  // The box's largest half side stands for the radius, its nearest depth for the distance.
  const float radius = std::max({world.extents.x, world.extents.y, world.extents.z});
  const float depth = camera_.orthographic ? 1.0f : DepthOf(world.center) - radius;
  if (!(depth > 0.0f)) return mesh;
  return radius * pixelsPerUnit_ < COARSE_RADIUS_PIXELS * depth ? coarse : mesh;
}

// The vertices are copied, so callers may reuse their buffer at once. The item keeps an offset,
// not a pointer, because unlitVertices_ can move as it grows.
void DrawQueue::AddUnlit(std::span<const UnlitVertex> vertices, const ImagePtr& texture, UnlitBlend blend,
                         bool depthWrite, float alphaCutoff, float depth, int queue) {
  if (vertices.empty()) return;
  uint32_t first = static_cast<uint32_t>(unlitVertices_.size());
  unlitVertices_.insert(unlitVertices_.end(), vertices.begin(), vertices.end());
  unlits_.push_back(UnlitItem{texture, blend, depthWrite, alphaCutoff, queue, depth, first,
                              static_cast<uint32_t>(vertices.size())});
}

const ImagePtr& SoftDotImage() {
  // Built once, on first use. Texel centres run from -0.984375 to 0.984375, so the dot is
  // symmetric. Alpha eases from the middle to 0 at distance 1, with a = 0.5 giving 0.25 * 2 = 0.5,
  // while the colour stays white.
  static const ImagePtr dot = [] {
    constexpr int SIZE = 64;
    auto image = std::make_shared<Bitmap>();
    image->width = SIZE;
    image->height = SIZE;
    image->rgba.resize(SIZE * SIZE * 4);
    for (int y = 0; y < SIZE; ++y)
      for (int x = 0; x < SIZE; ++x) {
        float dx = (static_cast<float>(x) + 0.5f) / SIZE * 2.0f - 1.0f, dy = (static_cast<float>(y) + 0.5f) / SIZE * 2.0f - 1.0f;
        float d = std::sqrt(dx * dx + dy * dy);
        float a = std::clamp(1.0f - d, 0.0f, 1.0f);
        uint8_t* p = &image->rgba[static_cast<size_t>(y * SIZE + x) * 4];
        p[0] = p[1] = p[2] = 255;
        p[3] = ToByte(a * a * (3.0f - 2.0f * a));
      }
    return image;
  }();
  return dot;
}

namespace {
// Two triangles of a quad given clockwise from the top-left corner.
void PushQuad(std::vector<UnlitVertex>& out, const Vector3& tl, const Vector3& tr, const Vector3& br,
              const Vector3& bl, const Color& color, const Vector2& uvMin = {0.0f, 0.0f}, const Vector2& uvMax = {1.0f, 1.0f}) {
  UnlitVertex a = MakeUnlitVertex(tl, uvMin, color), b = MakeUnlitVertex(tr, {uvMax.x, uvMin.y}, color),
              c = MakeUnlitVertex(br, uvMax, color), d = MakeUnlitVertex(bl, {uvMin.x, uvMax.y}, color);
  for (const UnlitVertex& v : {a, b, c, a, c, d}) out.push_back(v);
}

Color Mix(const Color& a, const Color& b, float t) {
  return Color(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t);
}
}  // namespace

void DrawQueue::AddBillboard(const ImagePtr& image, const Vector3& center, const Vector2& size, const Color& tint,
                             BillboardMode mode) {
  Vector3 right = camera_.Right(), up = camera_.Up();
  // Upright quads turn about the vertical axis only. From a camera at -z, toCamera points along -z
  // and its cross product with up is +x. Straight above or below, the flat direction vanishes and
  // cannot be normalized, so the camera's right is flattened instead, with +x as the last resort.
  if (mode == BillboardMode::Upright) {
    up = Vector3(0.0f, 1.0f, 0.0f);
    Vector3 toCamera = camera_.position - center;
    toCamera.y = 0.0f;
    if (glm::length(toCamera) > 1e-4f) {
      right = glm::normalize(glm::cross(toCamera, up));
    } else {
      Vector3 flat(right.x, 0.0f, right.z);
      right = glm::length(flat) > 1e-4f ? glm::normalize(flat) : Vector3(1.0f, 0.0f, 0.0f);
    }
  }
  Vector3 r = right * (size.x * 0.5f), u = up * (size.y * 0.5f);
  scratch_.clear();
  PushQuad(scratch_, center - r + u, center + r + u, center + r - u, center - r - u, tint);
  AddUnlit(scratch_, image, UnlitBlend::Alpha, true, 0.02f, DepthOf(center));
}

void DrawQueue::AddSprite(const ImagePtr& image, const Matrix4& model, const Color& tint) {
  auto at = [&](float x, float y) { return Vector3(model * Vector4(x, y, 0.0f, 1.0f)); };
  scratch_.clear();
  PushQuad(scratch_, at(-0.5f, 0.5f), at(0.5f, 0.5f), at(0.5f, -0.5f), at(-0.5f, -0.5f), tint);
  AddUnlit(scratch_, image, UnlitBlend::Alpha, false, 0.02f, DepthOf(at(0.0f, 0.0f)));
}

void DrawQueue::AddTrail(const Trail& trail) {
  const size_t n = trail.points.size();
  if (n < 2) return;
  scratch_.clear();
  Vector3 prevLeft{}, prevRight{};
  Color prevColor;
  float prevU = 0.0f, depth = 0.0f;
  for (size_t i = 0; i < n; ++i) {
    const Vector3& p = trail.points[i];
    float t = static_cast<float>(i) / static_cast<float>(n - 1);
    float width = trail.startWidth + (trail.endWidth - trail.startWidth) * t;
    Color color = Mix(trail.startColor, trail.endColor, t);
    // The direction runs from the previous point to the next, or along the one segment at either
    // end. Crossed with the direction to the camera it gives the ribbon's sideways axis; where the
    // two line up or points coincide the product is near zero, and the camera's right stands in.
    Vector3 tangent = trail.points[std::min(i + 1, n - 1)] - trail.points[i > 0 ? i - 1 : 0];
    Vector3 toCamera = camera_.position - p;
    Vector3 side = glm::cross(tangent, toCamera);
    float len = glm::length(side);
    side = len > 1e-6f ? side / len : camera_.Right();
    side *= width * 0.5f;
    Vector3 left = p - side, right = p + side;
    if (i > 0) {
      UnlitVertex l0 = MakeUnlitVertex(prevLeft, {prevU, 1.0f}, prevColor), r0 = MakeUnlitVertex(prevRight, {prevU, 0.0f}, prevColor),
                  r1 = MakeUnlitVertex(right, {t, 0.0f}, color), l1 = MakeUnlitVertex(left, {t, 1.0f}, color);
      for (const UnlitVertex& v : {l0, r0, r1, l0, r1, l1}) scratch_.push_back(v);
    }
    prevLeft = left;
    prevRight = right;
    prevColor = color;
    prevU = t;
    depth += DepthOf(p);
  }
  AddUnlit(scratch_, trail.texture, UnlitBlend::Alpha, false, 0.0f, depth / static_cast<float>(n));
}

// The particles form one item sorted by their mean depth; among themselves they keep the order
// given.
void DrawQueue::AddParticles(std::span<const Particle> particles, const ImagePtr& texture, bool additive) {
  if (particles.empty()) return;
  Vector3 right = camera_.Right(), up = camera_.Up();
  scratch_.clear();
  float depth = 0.0f;
  for (const Particle& p : particles) {
    Vector3 r = right * (p.size * 0.5f), u = up * (p.size * 0.5f);
    PushQuad(scratch_, p.position - r + u, p.position + r + u, p.position + r - u, p.position - r - u, p.color);
    depth += DepthOf(p.position);
  }
  AddUnlit(scratch_, texture ? texture : SoftDotImage(), additive ? UnlitBlend::Additive : UnlitBlend::Alpha, false,
           0.0f, depth / static_cast<float>(particles.size()));
}

void DrawQueue::AddLine(const Vector3& from, const Vector3& to, const Color& color, bool onTop) {
  std::vector<UnlitVertex>& out = onTop ? linesOnTop_ : lines_;
  out.push_back(MakeUnlitVertex(from, {0.0f, 0.0f}, color));
  out.push_back(MakeUnlitVertex(to, {0.0f, 0.0f}, color));
}

void DrawQueue::AddUi(const UiDrawList& list) {
  for (const UiDrawBatch& b : list.batches) {
    size_t count = b.vertices.size() / 3 * 3;
    if (count == 0) continue;
    if (b.clip && (b.clipRect.width <= 0.0f || b.clipRect.height <= 0.0f)) continue;  // clipped away
    uint32_t first = static_cast<uint32_t>(uiVertices_.size());
    uiVertices_.insert(uiVertices_.end(), b.vertices.begin(), b.vertices.begin() + static_cast<std::ptrdiff_t>(count));
    // A batch may extend only the last run, so the UI order is kept. Rectangles are compared only
    // when clipping is on.
    if (!uiRuns_.empty()) {
      UiRun& last = uiRuns_.back();
      bool sameClip = last.clip == b.clip && (!b.clip || last.clipRect == b.clipRect);
      if (last.texture == b.texture && sameClip && last.firstVertex + last.vertexCount == first) {
        last.vertexCount += static_cast<uint32_t>(count);
        continue;
      }
    }
    uiRuns_.push_back(UiRun{b.texture, b.clip, b.clipRect, first, static_cast<uint32_t>(count)});
  }
}

// Joins an item to the last batch only, so the sorted order is never changed to save a draw. Model
// matrices and texture scale and offset are not compared, so meshes in one batch can differ in
// them.
void DrawQueue::AddBatch(DrawPass pass, BatchKind kind, uint32_t index) {
  if (!batches_.empty()) {
    DrawBatch& last = batches_.back();
    if (last.pass == pass && last.kind == kind) {
      uint32_t prev = order_[last.end - 1];
      bool joins = false;
      if (kind == BatchKind::Mesh) {
        const MeshItem &a = meshes_[prev], &b = meshes_[index];
        joins = a.mesh == b.mesh && a.texture == b.texture && a.stateKey == b.stateKey;
      } else if (kind == BatchKind::Silhouette) {
        joins = meshes_[prev].mesh == meshes_[index].mesh;
      } else {
        const UnlitItem &a = unlits_[prev], &b = unlits_[index];
        joins = a.texture == b.texture && a.blend == b.blend && a.depthWrite == b.depthWrite &&
                a.alphaCutoff == b.alphaCutoff;
      }
      if (joins) {
        order_.push_back(index);
        ++last.end;
        return;
      }
    }
  }
  uint32_t at = static_cast<uint32_t>(order_.size());
  order_.push_back(index);
  batches_.push_back(DrawBatch{pass, kind, at, at + 1});
}

// Can run again on the same items, as it rebuilds only batches_ and order_. A mesh with alwaysShow
// enters two lists: throughWall and, depending on sortBackToFront, transparent or shown.
void DrawQueue::Build() {
  batches_.clear();
  order_.clear();
  std::vector<uint32_t> opaque, shown, throughWall;
  struct Sorted {
    int queue;
    float depth;
    bool unlit;
    uint32_t index;
  };
  std::vector<Sorted> transparent;
  for (uint32_t i = 0; i < meshes_.size(); ++i) {
    const MeshItem& m = meshes_[i];
    if (m.state.alwaysShow) throughWall.push_back(i);
    if (m.state.sortBackToFront)
      transparent.push_back({m.state.queue, m.depth, false, i});
    else
      (m.state.alwaysShow ? shown : opaque).push_back(i);
  }
  for (uint32_t i = 0; i < unlits_.size(); ++i) transparent.push_back({unlits_[i].queue, unlits_[i].depth, true, i});

  // Opaque: fewest state and texture changes, then front to back so hidden pixels are skipped.
  auto opaqueOrder = [&](uint32_t a, uint32_t b) {
    const MeshItem &x = meshes_[a], &y = meshes_[b];
    return std::make_tuple(x.stateKey, TextureKey(x.texture), x.mesh->Id(), x.depth) <
           std::make_tuple(y.stateKey, TextureKey(y.texture), y.mesh->Id(), y.depth);
  };
  std::sort(opaque.begin(), opaque.end(), opaqueOrder);
  std::sort(shown.begin(), shown.end(), opaqueOrder);
  std::sort(throughWall.begin(), throughWall.end(),
            [&](uint32_t a, uint32_t b) { return meshes_[a].mesh->Id() < meshes_[b].mesh->Id(); });
  // Lower queues come first, then far before near: depth 10 precedes depth 5 in one queue, while a
  // higher queue follows both at any depth. Being stable, the sort keeps equal entries in the
  // order added, meshes before unlit items.
  std::stable_sort(transparent.begin(), transparent.end(), [](const Sorted& a, const Sorted& b) {
    if (a.queue != b.queue) return a.queue < b.queue;
    return a.depth > b.depth;
  });

  // Silhouettes come after the ordinary opaque meshes and before the shown ones, so an opaque mesh
  // with alwaysShow is queued in full after its own silhouette.
  for (uint32_t i : opaque) AddBatch(DrawPass::Opaque, BatchKind::Mesh, i);
  for (uint32_t i : throughWall) AddBatch(DrawPass::ThroughWall, BatchKind::Silhouette, i);
  for (uint32_t i : shown) AddBatch(DrawPass::OpaqueShown, BatchKind::Mesh, i);
  for (const Sorted& t : transparent) AddBatch(DrawPass::Transparent, t.unlit ? BatchKind::Unlit : BatchKind::Mesh, t.index);
}

}  // namespace engine
