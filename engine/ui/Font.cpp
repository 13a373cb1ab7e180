/*
 * Loads the regular and bold faces, measures characters, decodes UTF-8 and rasterises glyphs into
 * one atlas that both faces share. Font::Get loads a face on first request and keeps the result;
 * GlyphAt then looks in that face's cache and, on a miss, reserves a box in the atlas, draws the
 * glyph there and marks the rows changed. Cached glyphs hold atlas positions, so clearing the
 * atlas must go together with clearing the caches of both faces.
 */
#include "engine/ui/Font.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

#include <stb_truetype.h>

#include "engine/core/install_layout.h"
#include "platform/log.h"

namespace engine {

// Wraps the stb_truetype struct so that the header need not include that library.
struct Font::Info {
  stbtt_fontinfo info;
};

namespace {
// Shelf packing into an atlas that doubles its height when full. The atlas is a coverage mask (one
// byte a pixel): drawn, it is white at the glyphs' coverage.
struct GlyphAtlas {
  ImagePtr image;
  // The top-left 4 x 4 pixels are opaque white (WhiteUv); glyphs start beside them.
  int shelfX = 5, shelfY = 1, shelfHeight = 4;
  GlyphAtlas() {
    image = std::make_shared<Bitmap>();
    image->width = 1024;
    image->height = 512;
    image->channels = 1;
    // Despite the field's name there is one byte per pixel here, so a pixel's index is y * width +
    // x.
    image->rgba.assign(static_cast<size_t>(image->width) * image->height, 0);
    MarkWhite();
  }
  void MarkWhite() {
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) image->rgba[static_cast<size_t>(y) * image->width + x] = 255;
  }
  // Positions handed out earlier mean nothing after this, so the caller must drop its cached
  // glyphs. The grown height is kept.
  void Clear() {
    std::fill(image->rgba.begin(), image->rgba.end(), uint8_t{0});
    MarkWhite();
    shelfX = 5;
    shelfY = 1;
    shelfHeight = 4;
    image->MarkAllChanged();
  }
  bool Place(int w, int h, int& x, int& y) {
    // Fails for a box too wide for the atlas even with a one-pixel gap on both sides; no new shelf
    // could help.
    if (w + 2 > image->width) return false;
    if (shelfX + w + 1 > image->width) {
      // The new shelf starts one pixel below the tallest glyph of the old one: a shelf at y = 1 of
      // height 20 is followed by one at 22.
      shelfY += shelfHeight + 1;
      shelfX = 1;
      shelfHeight = 0;
    }
    // A tall glyph can need more than one doubling. The width stays fixed, so existing pixels keep
    // their places, but texture coordinates computed from the old height no longer fit.
    while (shelfY + h + 1 > image->height) {
      if (image->height >= 4096) return false;
      image->height *= 2;
      image->rgba.resize(static_cast<size_t>(image->width) * image->height, 0);
      image->MarkAllChanged();
    }
    x = shelfX;
    y = shelfY;
    shelfX += w + 1;
    shelfHeight = std::max(shelfHeight, h);
    return true;
  }
};
GlyphAtlas& SharedAtlas() {
  // Allocated once and not destroyed, so it stays usable while other statics are torn down at
  // exit.
  static GlyphAtlas* atlas = new GlyphAtlas();
  return *atlas;
}
}  // namespace

std::string Font::Directory() {
  if (!InstalledDataDir().empty()) return InstalledDataDir() + "/fonts";
#ifdef HIDEOUT_FONT_DIR
  return HIDEOUT_FONT_DIR;
#else
  return "fonts";
#endif
}

bool Font::Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  data_.assign(std::istreambuf_iterator<char>(in), {});
  // Must come before stbtt_InitFont, which keeps a pointer into this buffer; moving the data later
  // would leave it dangling.
  data_.shrink_to_fit();  // read in growing steps: a third more than the file otherwise
  info_ = std::make_shared<Info>();
  if (data_.empty() || !stbtt_InitFont(&info_->info, data_.data(), stbtt_GetFontOffsetForIndex(data_.data(), 0)))
    return false;
  stbtt_GetFontVMetrics(&info_->info, &ascent_, &descent_, &lineGap_);
  // ScaleFor divides by this height. With an ascent of 1900 and a descent of -500, size 24 gives a
  // scale of 24 / 2400 = 0.01.
  if (ascent_ - descent_ <= 0) return false;
  return true;
}

Font* Font::Get(bool bold) {
  static Font* faces[2] = {nullptr, nullptr};
  static bool tried[2] = {false, false};
  int i = bold ? 1 : 0;
  if (!tried[i]) {
    // Set before loading, so a failed search is not repeated and its error is logged once.
    tried[i] = true;
    const char* file = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
    std::vector<std::string> places = {Directory() + "/" + file, std::string("fonts/") + file,
                                       std::string("/usr/share/fonts/truetype/dejavu/") + file};
    auto* f = new Font();
    for (auto& p : places)
      if (f->Load(p)) {
        faces[i] = f;
        break;
      }
    if (!faces[i]) {
      delete f;
      Log::Error(std::string("[UI] font not found: ") + file);
      if (bold) faces[i] = Get(false);  // bold falls back to regular
    }
  }
  return faces[i];
}

bool Font::HasGlyph(uint32_t codepoint) const {
  return stbtt_FindGlyphIndex(&info_->info, static_cast<int>(codepoint)) != 0;
}

float Font::Advance(uint32_t codepoint, float size) const {
  int advance = 0, lsb = 0;
  stbtt_GetCodepointHMetrics(&info_->info, static_cast<int>(codepoint), &advance, &lsb);
  return advance * ScaleFor(size);
}

float Font::Kerning(uint32_t left, uint32_t right, float size) const {
  return stbtt_GetCodepointKernAdvance(&info_->info, static_cast<int>(left), static_cast<int>(right)) * ScaleFor(size);
}

const Font::Glyph& Font::GlyphAt(uint32_t codepoint, int pixelSize) {
  pixelSize = std::clamp(pixelSize, 1, 512);
  // Size in the high half, character in the low half, so the same letter at 16 and 17 pixels has
  // two entries.
  uint64_t key = (static_cast<uint64_t>(pixelSize) << 32) | codepoint;
  auto it = glyphs_.find(key);
  if (it != glyphs_.end()) return it->second;
  Glyph g;
  float scale = ScaleFor(static_cast<float>(pixelSize));
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetCodepointBitmapBox(&info_->info, static_cast<int>(codepoint), scale, scale, &x0, &y0, &x1, &y1);
  g.offsetX = x0;
  g.offsetY = y0;
  // A character without ink, such as a space, has an empty box; it is cached with zero size and
  // takes no atlas room.
  int w = x1 - x0, h = y1 - y0;
  GlyphAtlas& atlas = SharedAtlas();
  bool placed = w > 0 && h > 0 && atlas.Place(w, h, g.x, g.y);
  if (w > 0 && h > 0 && !placed) {
    // Full (many sizes over a long run): start the atlas afresh; texts lay their glyphs out again
    // from the next frame on.
    atlas.Clear();
    for (bool bold : {false, true})
      if (Font* f = Get(bold)) f->glyphs_.clear();
    placed = atlas.Place(w, h, g.x, g.y);
  }
  if (placed) {
    std::vector<unsigned char> coverage(static_cast<size_t>(w) * h);
    stbtt_MakeCodepointBitmap(&info_->info, coverage.data(), w, h, w, scale, scale, static_cast<int>(codepoint));
    Bitmap& img = *atlas.image;
    for (int row = 0; row < h; ++row)
      for (int col = 0; col < w; ++col)
        img.rgba[static_cast<size_t>(g.y + row) * img.width + g.x + col] = coverage[static_cast<size_t>(row) * w + col];
    img.MarkRowsChanged(g.y, g.y + h);
    g.width = w;
    g.height = h;
  }
  // Inserting into an unordered_map keeps references valid, so the result holds until an atlas
  // restart clears the cache.
  return glyphs_.emplace(key, g).first->second;
}

const ImagePtr& Font::Atlas() { return SharedAtlas().image; }

Vector2 Font::WhiteUv() {
  const Bitmap& img = *SharedAtlas().image;
  // Two pixels in from the corner is the middle of the 4 x 4 white block, so filtering also reads
  // white. The v value changes when the atlas grows.
  return {2.0f / img.width, 2.0f / img.height};
}

// `i` must be inside the string. A sequence that is broken or cut short moves on by one byte, so
// the bytes after it are decoded afresh.
uint32_t NextCodepoint(const std::string& s, size_t& i) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c = byte(i);
  int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
  if (extra < 0 || i + extra >= s.size() + (extra == 0 ? 1 : 0)) {
    ++i;
    return extra == 0 ? c : 0xFFFD;
  }
  uint32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
  for (int k = 1; k <= extra; ++k) {
    unsigned char n = byte(i + k);
    if ((n & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    // Each following byte adds six bits: C3 A9 gives 3, then 3 * 64 + 0x29 = 0xE9.
    cp = (cp << 6) | (n & 0x3F);
  }
  i += extra + 1;
  return cp;
}

}  // namespace engine
