#pragma once
// The two faces of DejaVu Sans through stb_truetype: metrics for layout (no GPU needed) and
// glyphs rasterised on demand into one shared atlas, per pixel size.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/image.h"
#include "platform/math.h"

namespace engine {

class Font {
 public:
  // The regular or the bold face; null when its file is missing (logged once).
  static Font* Get(bool bold);
  // Where the font files are looked for first (the build copies them there).
  static std::string Directory();

  // Metrics at a size (the size is the ascent-to-descent height).
  float Ascent(float size) const { return ascent_ * ScaleFor(size); }
  float Descent(float size) const { return descent_ * ScaleFor(size); }  // negative
  float LineHeight(float size) const { return (ascent_ - descent_ + lineGap_) * ScaleFor(size); }
  float Advance(uint32_t codepoint, float size) const;
  float Kerning(uint32_t left, uint32_t right, float size) const;
  bool HasGlyph(uint32_t codepoint) const;

  struct Glyph {
    int x = 0, y = 0, width = 0, height = 0;  // atlas pixels (y from the top row)
    int offsetX = 0, offsetY = 0;             // box from the pen position, y down
  };
  // The glyph rasterised at `pixelSize`, packed into the atlas on first use.
  const Glyph& GlyphAt(uint32_t codepoint, int pixelSize);

  // The atlas every glyph is in (white, coverage in alpha).
  static const ImagePtr& Atlas();
  // Texture coordinates of an opaque white texel of the atlas: plain-coloured quads drawn with it
  // share the texts' batches.
  static Vector2 WhiteUv();

 private:
  Font() = default;
  bool Load(const std::string& path);
  float ScaleFor(float size) const { return size / static_cast<float>(ascent_ - descent_); }
  std::vector<unsigned char> data_;
  struct Info;
  std::shared_ptr<Info> info_;
  int ascent_ = 1, descent_ = 0, lineGap_ = 0;
  std::unordered_map<uint64_t, Glyph> glyphs_;
};

// Decodes one UTF-8 character at `i` and moves past it; invalid bytes come out as U+FFFD.
uint32_t NextCodepoint(const std::string& text, size_t& i);

}  // namespace engine
