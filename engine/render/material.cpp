/*
 * Stores material properties by name and turns them into the fixed state used for drawing. Setters
 * call Changed() before they write, and RenderState() recomputes only when version_ differs from
 * the one it last used. Properties sit in small lists searched in order, with numbers and colours
 * kept apart.
 */
#include <algorithm>
#include <cmath>

#include "platform/render.h"

// Overwrites an existing entry or appends one, so a name occurs at most once. Changed() runs even
// when the value is the same.
void Material::SetFloat(std::string_view property, float value) {
  Changed();
  for (Number& n : numbers_)
    if (n.name == property) {
      n.value = value;
      return;
    }
  numbers_.push_back({std::string(property), value});
}

float Material::GetFloat(std::string_view property, float fallback) const {
  for (const Number& n : numbers_)
    if (n.name == property) return n.value;
  return fallback;
}

// Integers share the float list, so a whole number beyond 2^24 may lose its last digits.
void Material::SetInt(std::string_view property, int value) { SetFloat(property, static_cast<float>(value)); }

int Material::GetInt(std::string_view property, int fallback) const {
  // Rounds to nearest rather than truncating, so 2.9999 reads as 3.
  for (const Number& n : numbers_)
    if (n.name == property) return static_cast<int>(std::lround(n.value));
  return fallback;
}

void Material::SetColor(std::string_view property, const Color& value) {
  Changed();
  for (NamedColor& c : colors_)
    if (c.name == property) {
      c.value = value;
      return;
    }
  colors_.push_back({std::string(property), value});
}

Color Material::GetColor(std::string_view property, const Color& fallback) const {
  for (const NamedColor& c : colors_)
    if (c.name == property) return c.value;
  return fallback;
}

bool Material::HasProperty(std::string_view property) const {
  return std::any_of(numbers_.begin(), numbers_.end(), [&](const Number& n) { return n.name == property; }) ||
         std::any_of(colors_.begin(), colors_.end(), [&](const NamedColor& c) { return c.name == property; });
}

void Material::EnableKeyword(std::string_view keyword) {
  // Enabling twice returns before Changed(), which keeps the cached state and the list free of
  // duplicates.
  if (IsKeywordEnabled(keyword)) return;
  Changed();
  keywords_.emplace_back(keyword);
}

void Material::DisableKeyword(std::string_view keyword) {
  auto it = std::find(keywords_.begin(), keywords_.end(), keyword);
  if (it == keywords_.end()) return;
  Changed();
  keywords_.erase(it);
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
  return std::find(keywords_.begin(), keywords_.end(), keyword) != keywords_.end();
}

void Material::SetRenderQueue(int queue) {
  Changed();
  // Any negative value means the queue follows the surface type; others are capped at 5000.
  renderQueue_ = queue < 0 ? RENDER_QUEUE_FROM_SHADER : std::min(queue, 5000);
}

void Material::SetMainTexture(ImagePtr texture) {
  Changed();
  mainTexture_ = std::move(texture);
}

void Material::SetMainTextureScale(const Vector2& scale) {
  Changed();
  textureScale_ = scale;
}

void Material::SetMainTextureOffset(const Vector2& offset) {
  Changed();
  textureOffset_ = offset;
}

// Const for callers, yet it refreshes the cached state_. The reference stays valid, but its
// contents change on the first call after an edit.
const MaterialRenderState& Material::RenderState() const {
  if (stateVersion_ == version_) return state_;
  MaterialRenderState s;
  s.transparentSurface = GetFloat(MAT_SURFACE, 0.0f) >= 0.5f;
  // An explicit queue wins over the surface type, and sorting follows the final queue, so an
  // opaque surface moved to a late queue is sorted back to front too.
  s.queue = renderQueue_ >= 0 ? renderQueue_ : (s.transparentSurface ? RENDER_QUEUE_TRANSPARENT : RENDER_QUEUE_GEOMETRY);
  s.sortBackToFront = s.queue > RENDER_QUEUE_LAST_OPAQUE;
  s.premultiplyAlpha = IsKeywordEnabled(MAT_KEYWORD_ALPHAPREMULTIPLY);
  // One blend factor is enough to override the defaults. The other then falls back to one for
  // source or zero for destination, and out-of-range numbers are clamped.
  if (HasProperty(MAT_SRC_BLEND) || HasProperty(MAT_DST_BLEND)) {
    s.srcBlend = std::clamp(GetInt(MAT_SRC_BLEND, BLEND_ONE), BLEND_ZERO, BLEND_ONE_MINUS_SRC_ALPHA);
    s.dstBlend = std::clamp(GetInt(MAT_DST_BLEND, BLEND_ZERO), BLEND_ZERO, BLEND_ONE_MINUS_SRC_ALPHA);
  } else if (s.transparentSurface) {
    // Premultiplied colour already contains alpha, so multiplying by it again would darken the
    // edges.
    s.srcBlend = s.premultiplyAlpha ? BLEND_ONE : BLEND_SRC_ALPHA;
    s.dstBlend = BLEND_ONE_MINUS_SRC_ALPHA;
  }
  // One and zero simply replace the target, so blending can stay off.
  s.blend = !(s.srcBlend == BLEND_ONE && s.dstBlend == BLEND_ZERO);
  s.depthWrite = HasProperty(MAT_ZWRITE) ? GetInt(MAT_ZWRITE, 1) != 0 : !s.transparentSurface;
  int cull = GetInt(MAT_CULL, static_cast<int>(CullMode::Back));
  // Values other than 0 and 1 cull back faces.
  s.cull = cull == 0 ? CullMode::Off : cull == 1 ? CullMode::Front : CullMode::Back;
  s.alphaTest = IsKeywordEnabled(MAT_KEYWORD_ALPHATEST);
  s.alphaCutoff = std::clamp(GetFloat(MAT_CUTOFF, 0.5f), 0.0f, 1.0f);
  s.baseColor = GetColor(MAT_BASE_COLOR, Color());
  s.alwaysShow = GetFloat(MAT_USE_ALWAY_SHOW, 0.0f) >= 0.5f;
  s.alwaysShowColor = GetColor(MAT_ALWAY_SHOW_COLOR, Color());
  state_ = s;
  stateVersion_ = version_;
  return state_;
}
