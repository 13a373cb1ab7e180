// Graphics: meshes of images (simple, sliced, tiled, filled), raw images, shadows; sprites.
#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/ui/UiSystem.h"
#include "platform/log.h"
#include "platform/render.h"
#include "platform/render_components.h"
#include "platform/resources.h"
#include "platform/time.h"
#include "platform/ui.h"

namespace {
// The added half rounds to the nearest step: 0.5 gives 127.5 + 0.5 = 128. Clamping first keeps the
// cast in range.
uint8_t Byte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
constexpr float kPi = 3.14159265358979f;
}  // namespace

UiVertex MakeUiVertex(Vector2 p, Vector2 uv, const Color& c) {
  return {p.x, p.y, uv.x, uv.y, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
}

// Two triangles as six vertices, with the lower-left corner first and the upper-right third.
// AddSlicedClipped reads quads back by these positions, so the order must not change.
void UiMesh::AddQuad(Vector2 min, Vector2 max, Vector2 uvMin, Vector2 uvMax, const Color& color) {
  UiVertex a = MakeUiVertex(min, uvMin, color);
  UiVertex b = MakeUiVertex({min.x, max.y}, {uvMin.x, uvMax.y}, color);
  UiVertex c = MakeUiVertex(max, uvMax, color);
  UiVertex d = MakeUiVertex({max.x, min.y}, {uvMax.x, uvMin.y}, color);
  vertices.insert(vertices.end(), {a, b, c, a, c, d});
}
void UiMesh::AddTriangle(const UiVertex& a, const UiVertex& b, const UiVertex& c) {
  vertices.insert(vertices.end(), {a, b, c});
}

SpritePtr MakeSprite(const ImagePtr& image, Vector4 border) {
  if (!image) return nullptr;
  auto s = std::make_shared<Sprite>();
  s->texture = image;
  s->rect = {0, 0, static_cast<float>(image->width), static_cast<float>(image->height)};
  s->border = border;
  return s;
}

SpritePtr LoadSprite(const std::string& path) {
  static std::unordered_map<std::string, SpritePtr> cache;
  auto it = cache.find(path);
  if (it != cache.end()) return it->second;
  std::string file = path;
  // A name without an extension gets .png, but only when it does not resolve as it stands.
  if (Resources::Resolve(file).empty() && file.find('.') == std::string::npos) file += ".png";
  ImagePtr image = Resources::Resolve(file).empty() && file.front() != '/' ? nullptr : LoadImageFileForDrawing(file);
  SpritePtr sprite;
  if (image) {
    auto s = std::make_shared<Sprite>(*MakeSprite(image));
    // Keeps the name the caller asked for, not the one with .png added.
    s->path = path;
    sprite = s;
  } else {
    Log::Error("[UI] missing sprite " + path);
  }
  // A failure is stored too, as null, so a missing sprite is logged once and not looked for again.
  cache[path] = sprite;
  return sprite;
}

// ---------------------------------------------------------------------------------------------
// Graphic

void Graphic::CrossFadeColor(const Color& target, float duration, bool ignoreTimeScale) {
  if (duration <= 0) {
    // Setting all three colours and a zero duration also cancels a fade in progress.
    tint_ = tintFrom_ = tintTo_ = target;
    tintDuration_ = 0;
    return;
  }
  // Starts from the tint showing now, so a fade that interrupts another does not jump.
  tintFrom_ = tint_;
  tintTo_ = target;
  tintTime_ = 0;
  tintDuration_ = duration;
  tintRealTime_ = ignoreTimeScale;
}

void Graphic::Update() {
  if (tintDuration_ <= 0) return;
  tintTime_ += tintRealTime_ ? Time::UnscaledDeltaTime() : Time::DeltaTime();
  float t = std::min(1.0f, tintTime_ / tintDuration_);
  tint_ = {tintFrom_.r + (tintTo_.r - tintFrom_.r) * t, tintFrom_.g + (tintTo_.g - tintFrom_.g) * t,
           tintFrom_.b + (tintTo_.b - tintFrom_.b) * t, tintFrom_.a + (tintTo_.a - tintFrom_.a) * t};
  // A zero duration marks the fade as finished, and later updates return at once.
  if (t >= 1) tintDuration_ = 0;
}

bool Graphic::Raycast(Vector2 screenPoint) const { return engine::UiSystem::ContainsCached(Rect(), screenPoint); }

void Graphic::SetNativeSize() {
  float w = PreferredWidth(), h = PreferredHeight();
  // A negative preferred size means there is none to apply, and the rectangle is left alone.
  if (w < 0 || h < 0) return;
  RectTransform* r = Rect();
  // Bringing the anchors together makes the size delta the whole size, free of the parent's.
  r->SetAnchorMax(r->AnchorMin());
  r->SetSizeDelta({w, h});
}

void Graphic::Announce(RectTransform::Parts& parts, bool present) {
  if (present) parts.graphic = this;
  else if (parts.graphic == this) parts.graphic = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Image

namespace {
// Texture coordinates of a point of the sprite given as fractions of its rectangle.
struct SpriteUv {
  // The defaults cover the whole texture. v runs downwards while local y runs upwards, so the
  // lower edge has v = 1.
  Vector2 lo{0, 1}, hi{1, 0};  // uv at the rectangle's lower-left and upper-right
  Vector2 At(Vector2 f) const { return lo + (hi - lo) * f; }
};
SpriteUv UvOf(const Sprite* s) {
  SpriteUv uv;
  if (!s || !s->texture || s->texture->width <= 0 || s->texture->height <= 0) return uv;
  float w = static_cast<float>(s->texture->width), h = static_cast<float>(s->texture->height);
  // The sprite's rectangle counts y from the bottom. In a 256 x 256 texture, a rectangle at (64,
  // 0) of 64 x 128 gives lo = (0.25, 1) and hi = (0.5, 0.5).
  uv.lo = {s->rect.x / w, 1.0f - s->rect.y / h};
  uv.hi = {(s->rect.x + s->rect.width) / w, 1.0f - (s->rect.y + s->rect.height) / h};
  return uv;
}

// The rectangle (local, lower-left and upper-right) a preserved aspect leaves inside `lo..hi`.
void FitAspect(Vector2& lo, Vector2& hi, Vector2 spriteSize) {
  if (spriteSize.x <= 0 || spriteSize.y <= 0) return;
  Vector2 size = hi - lo;
  float want = spriteSize.x / spriteSize.y;
  if (size.y <= 0 || size.x <= 0) return;
  // The box is wider than the sprite's shape, so the width shrinks and the rest is split evenly: a
  // square sprite in a 200 x 100 box becomes 100 wide with 50 free on either side.
  if (size.x / size.y > want) {
    float w = size.y * want;
    lo.x += (size.x - w) * 0.5f;
    hi.x = lo.x + w;
  } else {
    float h = size.x / want;
    lo.y += (size.y - h) * 0.5f;
    hi.y = lo.y + h;
  }
}

// Where the ray from `c` along `dir` leaves the rectangle lo..hi (c inside or on its edge).
Vector2 RayExit(Vector2 c, Vector2 dir, Vector2 lo, Vector2 hi) {
  float t = 1e30f;
  // The small threshold matters for rays along an edge. The cosine of 90 degrees comes out
  // slightly below zero in floats; from the lower-left corner it would count as hitting the left
  // edge at distance 0 and collapse the ray to its start.
  if (dir.x > 1e-7f) t = std::min(t, (hi.x - c.x) / dir.x);
  if (dir.x < -1e-7f) t = std::min(t, (lo.x - c.x) / dir.x);
  if (dir.y > 1e-7f) t = std::min(t, (hi.y - c.y) / dir.y);
  if (dir.y < -1e-7f) t = std::min(t, (lo.y - c.y) / dir.y);
  return c + dir * std::max(t, 0.0f);
}

float Wrap360(float a) {
  // fmod keeps the sign of its input, so -90 stays -90 and needs 360 added to become 270.
  a = std::fmod(a, 360.0f);
  return a < 0 ? a + 360.0f : a;
}

// A radial fill as a fan around `c`: the part of lo..hi swept from `start` degrees by `sweep`
// degrees (negative: clockwise).
void RadialFan(UiMesh& mesh, Vector2 c, float start, float sweep, Vector2 lo, Vector2 hi, const SpriteUv& uv,
               const Color& color) {
  if (std::fabs(sweep) < 1e-4f) return;
  float sign = sweep < 0 ? -1.0f : 1.0f;
  float amount = std::fabs(sweep);
  // The fan needs a point at both ends of the sweep and at each rectangle corner strictly between
  // them. Without the corners, a triangle would cut straight across instead of following the
  // outline.
  std::vector<float> params = {0.0f, amount};  // degrees along the sweep
  Vector2 corners[4] = {lo, {lo.x, hi.y}, hi, {hi.x, lo.y}};
  for (Vector2 k : corners) {
    Vector2 d = k - c;
    // A corner that coincides with the centre has no direction; this happens when a quarter fill
    // turns around its own corner.
    if (glm::dot(d, d) < 1e-8f) continue;
    float a = std::atan2(d.y, d.x) * 180.0f / kPi;
    // Turns the corner's angle into degrees travelled along the sweep. Starting at 90 and going
    // clockwise, a corner at 45 lies (45 - 90) * -1 = 45 degrees in.
    float u = Wrap360((a - start) * sign);
    // Corners that fall on an end of the sweep are already in the list and would add triangles
    // without area.
    if (u > 1e-3f && u < amount - 1e-3f) params.push_back(u);
  }
  // The corners were visited in a fixed order around the rectangle, not in the order the sweep
  // meets them.
  std::sort(params.begin(), params.end());
  Vector2 size = hi - lo;
  auto vertexAt = [&](Vector2 p) {
    Vector2 f = {size.x > 0 ? (p.x - lo.x) / size.x : 0, size.y > 0 ? (p.y - lo.y) / size.y : 0};
    return MakeUiVertex(p, uv.At(f), color);
  };
  UiVertex center = vertexAt(c);
  Vector2 prev(0);
  for (size_t i = 0; i < params.size(); ++i) {
    float a = (start + sign * params[i]) * kPi / 180.0f;
    Vector2 p = RayExit(c, {std::cos(a), std::sin(a)}, lo, hi);
    // The first point just starts the outline; from the second on, each closes a triangle with the
    // centre. The winding follows the direction of the sweep.
    if (i > 0) mesh.AddTriangle(center, vertexAt(prev), vertexAt(p));
    prev = p;
  }
}
}  // namespace

bool Image::HasSliceBorder() const {
  Vector4 b = SliceBorder();
  return b.x > 0 || b.y > 0 || b.z > 0 || b.w > 0;
}

// Cuts the rectangle into a 3 x 3 grid at the borders. Corners keep their size, edges stretch one
// way and the centre both ways. The border's x, y, z and w are left, bottom, right and top.
void Image::AddSliced(UiMesh& mesh, Vector2 lo, Vector2 hi) const {
  SpriteUv uv = UvOf(sprite.get());
  Vector2 spriteSize = sprite ? sprite->Size() : Vector2(0);
  Vector4 b = SliceBorder();
  // 100 pixels per unit is the neutral density: a sprite at 200 gives 2, and its 20-pixel border
  // is drawn 10 units wide. The floor on the multiplier avoids division by zero.
  float ppu = (sprite ? sprite->pixelsPerUnit : 100.0f) / 100.0f * std::max(pixelsPerUnitMultiplier, 1e-3f);
  Vector4 u = b / ppu;  // border in canvas units
  Vector2 size = hi - lo;
  // Borders wider than the rectangle shrink together.
  float sx = u.x + u.z > size.x && u.x + u.z > 0 ? size.x / (u.x + u.z) : 1.0f;
  // Bottom and top borders of 30 each in a height of 40 are scaled by 40 / 60, leaving 20 each and
  // no middle row.
  float sy = u.y + u.w > size.y && u.y + u.w > 0 ? size.y / (u.y + u.w) : 1.0f;
  float xs[4] = {lo.x, lo.x + u.x * sx, hi.x - u.z * sx, hi.x};
  float ys[4] = {lo.y, lo.y + u.y * sy, hi.y - u.w * sy, hi.y};
  float fx[4] = {0, 0, 1, 1}, fy[4] = {0, 0, 1, 1};
  if (spriteSize.x > 0 && spriteSize.y > 0) {
    // The texture is cut at the unscaled border, so when borders shrink their art is squeezed, not
    // cropped.
    fx[1] = b.x / spriteSize.x;
    fx[2] = 1 - b.z / spriteSize.x;
    fy[1] = b.y / spriteSize.y;
    fy[2] = 1 - b.w / spriteSize.y;
  }
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      if (i == 1 && j == 1 && !fillCenter) continue;
      // Cells without area are dropped, which covers absent borders and a middle squeezed to
      // nothing. AddSlicedClipped relies on this when it divides by a quad's width and height.
      if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) continue;
      mesh.AddQuad({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, uv.At({fx[i], fy[j]}), uv.At({fx[i + 1], fy[j + 1]}), color);
    }
}

// Lays out the slices for the full rectangle and then trims them, so borders stay in place as the
// fill amount changes instead of being squeezed into the filled part.
void Image::AddSlicedClipped(UiMesh& mesh, Vector2 lo, Vector2 hi, Vector2 keepLo, Vector2 keepHi) const {
  UiMesh whole;
  AddSliced(whole, lo, hi);
  // Each quad is axis-aligned with texture coordinates linear across it: cut it to the kept part.
  for (size_t q = 0; q + 5 < whole.vertices.size(); q += 6) {
    const UiVertex& a = whole.vertices[q];      // lower-left
    const UiVertex& c = whole.vertices[q + 2];  // upper-right
    float x0 = std::max(a.x, keepLo.x), x1 = std::min(c.x, keepHi.x);
    float y0 = std::max(a.y, keepLo.y), y1 = std::min(c.y, keepHi.y);
    if (x1 <= x0 || y1 <= y0) continue;
    // Interpolates the texture coordinate at the cut: halfway across the quad gives the value
    // halfway between its two ends.
    auto u = [&](float x) { return a.u + (c.u - a.u) * (x - a.x) / (c.x - a.x); };
    auto v = [&](float y) { return a.v + (c.v - a.v) * (y - a.y) / (c.y - a.y); };
    mesh.AddQuad({x0, y0}, {x1, y1}, {u(x0), v(y0)}, {u(x1), v(y1)}, color);
  }
}

void Image::SetFillAmount(float value) { fillAmount = std::clamp(value, 0.0f, 1.0f); }

Vector4 Image::SliceBorder() const {
  // One positive side is enough for the sprite's border to win as a whole; the two borders are not
  // mixed side by side.
  if (sprite && (sprite->border.x > 0 || sprite->border.y > 0 || sprite->border.z > 0 || sprite->border.w > 0))
    return sprite->border;
  return sliceBorder;
}

ImagePtr Image::MainTexture() const { return sprite ? sprite->texture : nullptr; }

// At 100 pixels per unit a pixel is one canvas unit; a 64-pixel sprite at 200 prefers 32.
float Image::PreferredWidth() const { return sprite ? sprite->rect.width * 100.0f / sprite->pixelsPerUnit : 0; }
float Image::PreferredHeight() const { return sprite ? sprite->rect.height * 100.0f / sprite->pixelsPerUnit : 0; }

void Image::PopulateMesh(UiMesh& mesh) const {
  ::Rect r = engine::UiSystem::RectOf(Rect());
  Vector2 lo{r.x, r.y}, hi{r.x + r.width, r.y + r.height};
  SpriteUv uv = UvOf(sprite.get());
  Vector2 spriteSize = sprite ? sprite->Size() : Vector2(0);
  // Simple, sliced and tiled images finish inside this switch. Only a filled image breaks out of
  // it and goes on to the fill methods below.
  switch (type) {
    case ImageType::Simple: {
      if (preserveAspect && sprite) FitAspect(lo, hi, spriteSize);
      mesh.AddQuad(lo, hi, uv.lo, uv.hi, color);
      return;
    }
    case ImageType::Sliced:
      AddSliced(mesh, lo, hi);
      return;
    case ImageType::Tiled: {
      float ppu = (sprite ? sprite->pixelsPerUnit : 100.0f) / 100.0f * std::max(pixelsPerUnitMultiplier, 1e-3f);
      Vector2 tile = spriteSize / ppu;
      Vector2 size = hi - lo;
      // Very small tiles would flood the mesh: 1 x 1 tiles over 200 x 200 units make 40000 quads,
      // above the limit, so the sprite is stretched once instead.
      if (!sprite || tile.x <= 0 || tile.y <= 0 || (size.x / tile.x) * (size.y / tile.y) > 10000) {
        mesh.AddQuad(lo, hi, uv.lo, uv.hi, color);
        return;
      }
      // Tiles start at the lower-left. The small margin stops rounding in the repeated additions
      // from adding a sliver of a tile at the far edge.
      for (float y = lo.y; y < hi.y - 1e-4f; y += tile.y)
        for (float x = lo.x; x < hi.x - 1e-4f; x += tile.x) {
          Vector2 end{std::min(x + tile.x, hi.x), std::min(y + tile.y, hi.y)};
          // The last tile in a row or column is cropped, not squeezed: 32-unit tiles over 80 units
          // end with one 16 wide that shows half the sprite.
          Vector2 f{(end.x - x) / tile.x, (end.y - y) / tile.y};
          mesh.AddQuad({x, y}, end, uv.lo, uv.At(f), color);
        }
      return;
    }
    case ImageType::Filled: break;
  }
  if (preserveAspect && sprite) FitAspect(lo, hi, spriteSize);
  // Clamped again because fillAmount can be set without going through SetFillAmount.
  float amount = std::clamp(fillAmount, 0.0f, 1.0f);
  if (amount <= 0) return;
  Vector2 size = hi - lo;
  switch (fillMethod) {
    case FillMethod::Horizontal: {
      float w = size.x * amount;
      bool fromRight = fillOrigin == static_cast<int>(OriginHorizontal::Right);
      float x0 = fromRight ? hi.x - w : lo.x, x1 = fromRight ? hi.x : lo.x + w;
      // With borders, the slices are laid out at full size and trimmed to the filled span.
      if (HasSliceBorder()) {
        AddSlicedClipped(mesh, lo, hi, {x0, lo.y}, {x1, hi.y});
        return;
      }
      // The texture is cut with the rectangle, so filling uncovers the image. A quarter of 200
      // units from the right starts at 150 and shows fractions 0.75 to 1.
      float f0 = (x0 - lo.x) / std::max(size.x, 1e-6f), f1 = (x1 - lo.x) / std::max(size.x, 1e-6f);
      mesh.AddQuad({x0, lo.y}, {x1, hi.y}, uv.At({f0, 0}), uv.At({f1, 1}), color);
      return;
    }
    case FillMethod::Vertical: {
      float h = size.y * amount;
      bool fromTop = fillOrigin == static_cast<int>(OriginVertical::Top);
      float y0 = fromTop ? hi.y - h : lo.y, y1 = fromTop ? hi.y : lo.y + h;
      if (HasSliceBorder()) {
        AddSlicedClipped(mesh, lo, hi, {lo.x, y0}, {hi.x, y1});
        return;
      }
      // As in the horizontal case, the fractions make the fill uncover the sprite; from the top,
      // an amount of 0.25 shows 0.75 to 1.
      float f0 = (y0 - lo.y) / std::max(size.y, 1e-6f), f1 = (y1 - lo.y) / std::max(size.y, 1e-6f);
      mesh.AddQuad({lo.x, y0}, {hi.x, y1}, uv.At({0, f0}), uv.At({1, f1}), color);
      return;
    }
    case FillMethod::Radial90: {
      // Direction in degrees from each corner along the bisector into the rectangle, in the order
      // of corner[] below: lower-left, upper-left, upper-right, lower-right. The two arrays must
      // stay in step.
      static const float interior[4] = {45, -45, -135, 135};
      // The origin is a plain integer used as an index, so it is kept within the four entries.
      int o = std::clamp(fillOrigin, 0, 3);
      Vector2 corner[4] = {lo, {lo.x, hi.y}, hi, {hi.x, lo.y}};
      // Backs off half the quarter turn to begin on an edge. From the lower-left going clockwise,
      // 45 + 45 = 90 starts along the left edge, and a full sweep of -90 ends along the bottom
      // one.
      float start = interior[o] + (fillClockwise ? 45.0f : -45.0f);
      RadialFan(mesh, corner[o], start, (fillClockwise ? -90.0f : 90.0f) * amount, lo, hi, uv, color);
      return;
    }
    case FillMethod::Radial180: {
      // Inward direction from the middle of each side, matching edge[] below: bottom, left, top,
      // right.
      static const float interior[4] = {90, 0, -90, 180};
      int o = std::clamp(fillOrigin, 0, 3);
      Vector2 mid = (lo + hi) * 0.5f;
      Vector2 edge[4] = {{mid.x, lo.y}, {lo.x, mid.y}, {mid.x, hi.y}, {hi.x, mid.y}};
      // Backs off a quarter turn to start along the side itself: from the bottom going clockwise,
      // 90 + 90 = 180 points left, and a full fill ends pointing right.
      float start = interior[o] + (fillClockwise ? 90.0f : -90.0f);
      RadialFan(mesh, edge[o], start, (fillClockwise ? -180.0f : 180.0f) * amount, lo, hi, uv, color);
      return;
    }
    case FillMethod::Radial360: {
      // Starting angles for bottom, right, top and left. From the top, a clockwise amount of 0.25
      // sweeps from 90 to 0 degrees and fills the upper-right quarter.
      static const float starts[4] = {-90, 0, 90, 180};
      int o = std::clamp(fillOrigin, 0, 3);
      RadialFan(mesh, (lo + hi) * 0.5f, starts[o], (fillClockwise ? -360.0f : 360.0f) * amount, lo, hi, uv, color);
      return;
    }
  }
}

// ---------------------------------------------------------------------------------------------
// RawImage

ImagePtr RawImage::MainTexture() const { return renderTexture ? renderTexture->GetImage() : texture; }

void RawImage::PopulateMesh(UiMesh& mesh) const {
  ::Rect r = engine::UiSystem::RectOf(Rect());
  // uvRect has v = 0 at the bottom; the draw list has v = 0 at the top row.
  mesh.AddQuad({r.x, r.y}, {r.x + r.width, r.y + r.height}, {uvRect.x, 1.0f - uvRect.y},
               {uvRect.x + uvRect.width, 1.0f - (uvRect.y + uvRect.height)}, color);
}
float RawImage::PreferredWidth() const {
  ImagePtr t = MainTexture();
  // Counts just the part of the texture that uvRect shows: 512 pixels at a width of 0.5 prefer
  // 256.
  return t ? t->width * uvRect.width : 0;
}
float RawImage::PreferredHeight() const {
  ImagePtr t = MainTexture();
  return t ? t->height * uvRect.height : 0;
}

// ---------------------------------------------------------------------------------------------
// Shadow, Outline

namespace {
// Builds a new vertex list with the shifted, recoloured copies first and the original last, so the
// copies are drawn beneath it. Texture coordinates are kept, so a copy has the shape of the
// graphic.
void PrependCopies(UiMesh& mesh, const Color& effect, bool useGraphicAlpha, const Vector2* offsets, int count) {
  size_t n = mesh.vertices.size();
  std::vector<UiVertex> out;
  out.reserve(n * static_cast<size_t>(count + 1));
  for (int k = 0; k < count; ++k)
    for (size_t i = 0; i < n; ++i) {
      UiVertex v = mesh.vertices[i];
      v.x += offsets[k].x;
      v.y += offsets[k].y;
      // With useGraphicAlpha the effect fades along with the graphic: an effect alpha of 0.5 on a
      // vertex at 128 gives about 0.25.
      float a = effect.a * (useGraphicAlpha ? v.a / 255.0f : 1.0f);
      v.r = Byte(effect.r);
      v.g = Byte(effect.g);
      v.b = Byte(effect.b);
      v.a = Byte(a);
      out.push_back(v);
    }
  out.insert(out.end(), mesh.vertices.begin(), mesh.vertices.end());
  mesh.vertices.swap(out);
}
}  // namespace

void Shadow::ModifyMesh(UiMesh& mesh) const { PrependCopies(mesh, effectColor, useGraphicAlpha, &effectDistance, 1); }
void Outline::ModifyMesh(UiMesh& mesh) const {
  Vector2 d = effectDistance;
  // Four copies, one towards each diagonal, surround the graphic. The mesh grows fivefold, so a
  // quad of 6 vertices becomes 30.
  Vector2 offsets[4] = {{d.x, d.y}, {d.x, -d.y}, {-d.x, d.y}, {-d.x, -d.y}};
  PrependCopies(mesh, effectColor, useGraphicAlpha, offsets, 4);
}
void Shadow::Announce(RectTransform::Parts& parts, bool present) {
  // Removed first in either case, so announcing twice leaves one entry; an effect announced again
  // moves to the end of the list.
  std::erase(parts.effects, this);
  if (present) parts.effects.push_back(this);
}
