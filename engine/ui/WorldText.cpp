/*
 * Shows a string in the world as a billboard that faces the camera. Draw() keeps the picture
 * together with the inputs it was made from and calls Rasterise() again only when one of them
 * differs. Rasterise() measures the line, gathers the glyphs' coverage from the font atlas, then
 * lays the letters over an outline grown from that coverage. The font size sets only the picture's
 * resolution; the size in the world comes from `height` and the transform's scale.
 */
#include "platform/world_text.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/ui/Font.h"
#include "platform/component_registry.h"

namespace {
// Must stay at least OUTLINE, or the outline is cut at the picture's edge.
constexpr int PAD = 3;       // pixels round the letters, room for the outline
constexpr int OUTLINE = 2;   // outline radius in pixels

// The text in white letters (coverage as alpha) over an outline of `outline`, on transparency.
ImagePtr Rasterise(const std::string& text, int pixelSize, bool bold, const Color& outline) {
  engine::Font* font = engine::Font::Get(bold);
  if (!font || text.empty()) return nullptr;
  const float size = static_cast<float>(pixelSize);
  std::vector<uint32_t> codepoints;
  for (size_t i = 0; i < text.size();) codepoints.push_back(engine::NextCodepoint(text, i));
  float width = 0;
  for (size_t k = 0; k < codepoints.size(); ++k) {
    width += font->Advance(codepoints[k], size);
    if (k + 1 < codepoints.size()) width += font->Kerning(codepoints[k], codepoints[k + 1], size);
  }
  // A measured width of 40.3 gives 41 + 6 = 47 pixels.
  const int w = static_cast<int>(std::ceil(width)) + 2 * PAD;
  const int h = static_cast<int>(std::ceil(font->Ascent(size) - font->Descent(size))) + 2 * PAD;
  std::vector<float> coverage(static_cast<size_t>(w) * h, 0.0f);
  const Bitmap& atlas = *engine::Font::Atlas();
  float pen = PAD;
  const int baseline = PAD + static_cast<int>(std::round(font->Ascent(size)));
  for (size_t k = 0; k < codepoints.size(); ++k) {
    const engine::Font::Glyph& g = font->GlyphAt(codepoints[k], pixelSize);
    // The pen stays fractional and is rounded per glyph, so rounding errors do not add up along
    // the line.
    const int gx = static_cast<int>(std::round(pen)) + g.offsetX, gy = baseline + g.offsetY;
    for (int row = 0; row < g.height; ++row)
      for (int col = 0; col < g.width; ++col) {
        const int x = gx + col, y = gy + row;
        if (x < 0 || y < 0 || x >= w || y >= h) continue;
        // Coverage is read from the last channel, whatever the atlas's channel count.
        const uint8_t a = atlas.rgba[(static_cast<size_t>(g.y + row) * atlas.width + g.x + col) * atlas.channels +
                                     static_cast<size_t>(atlas.channels - 1)];
        float& c = coverage[static_cast<size_t>(y) * w + x];
        // The maximum, not the sum, where neighbouring glyphs overlap.
        c = std::max(c, a / 255.0f);
      }
    pen += font->Advance(codepoints[k], size);
    if (k + 1 < codepoints.size()) pen += font->Kerning(codepoints[k], codepoints[k + 1], size);
  }
  auto image = std::make_shared<Bitmap>();
  image->width = w;
  image->height = h;
  image->rgba.assign(static_cast<size_t>(w) * h * 4, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float ring = 0;  // the outline: the strongest letter coverage within its radius
      for (int dy = -OUTLINE; dy <= OUTLINE; ++dy)
        for (int dx = -OUTLINE; dx <= OUTLINE; ++dx) {
          const int sx = x + dx, sy = y + dy;
          // The limit is 5: offset (2, 1) counts and (2, 2), at 8, does not, which rounds the
          // outline's corners.
          if (sx >= 0 && sy >= 0 && sx < w && sy < h && dx * dx + dy * dy <= OUTLINE * OUTLINE + 1)
            ring = std::max(ring, coverage[static_cast<size_t>(sy) * w + sx]);
        }
      const float letter = coverage[static_cast<size_t>(y) * w + x];
      // The outline fills only what the letter leaves open. Letter 0.25 over a full, opaque black
      // outline gives back = 0.75, alpha = 1 and a channel of 63.
      const float back = ring * outline.a * (1.0f - letter);
      const float alpha = letter + back;
      uint8_t* p = &image->rgba[(static_cast<size_t>(y) * w + x) * 4];
      // Pixels without coverage stay transparent, and the division by alpha below is never by
      // zero.
      if (alpha <= 0.0f) continue;
      auto channel = [&](float o) { return static_cast<uint8_t>(std::clamp((letter + o * back) / alpha, 0.0f, 1.0f) * 255); };
      p[0] = channel(outline.r);
      p[1] = channel(outline.g);
      p[2] = channel(outline.b);
      p[3] = static_cast<uint8_t>(std::clamp(alpha, 0.0f, 1.0f) * 255);
    }
  return image;
}
}  // namespace

void WorldText::Draw(IRenderer& r, const Camera& /*camera*/) {
  if (text.empty()) return;
  if (!picture || text != pictureText || pixelSize != picturePixelSize || bold != pictureBold ||
      outlineColor.r != pictureOutline.r || outlineColor.g != pictureOutline.g ||
      outlineColor.b != pictureOutline.b || outlineColor.a != pictureOutline.a) {
    // The size is clamped only for drawing; the raw value is remembered, so a pixelSize of 4 is
    // drawn at 8 once and not on every frame.
    picture = Rasterise(text, std::clamp(pixelSize, 8, 128), bold, outlineColor);
    pictureText = text;
    picturePixelSize = pixelSize;
    pictureBold = bold;
    pictureOutline = outlineColor;
  }
  if (!picture || picture->height <= 0) return;
  const Vector3 s = transform->LossyScale();
  const float worldHeight = height * s.y;
  // A 120 x 40 picture at world height 0.5 is 1.5 wide.
  const float worldWidth = worldHeight * static_cast<float>(picture->width) / static_cast<float>(picture->height);
  r.SubmitBillboard(picture, transform->Position(), Vector2(worldWidth, worldHeight), color, BillboardMode::FaceCamera);
}

Bounds WorldText::GetBounds() const {
  Bounds b;
  b.center = transform->Position();
  // Estimated from `height` alone, and equal in x and z because the billboard turns with the
  // camera.
  b.extents = Vector3(height * 4, height, height * 4);
  return b;
}

HIDEOUT_COMPONENT(WorldText) {
  type.Field("color", &WorldText::color)
      .Field("text", &WorldText::text)
      .Field("height", &WorldText::height)
      .Field("pixelSize", &WorldText::pixelSize)
      .Field("bold", &WorldText::bold)
      .Field("outlineColor", &WorldText::outlineColor);
}
