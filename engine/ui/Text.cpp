// Texts: rich-text runs, line breaking, alignment, best fit and glyph quads.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/ui/Font.h"
#include "engine/ui/UiSystem.h"
#include "platform/ui.h"

namespace {

// Accepts a colour name in lower case, or # with six or eight hex digits. Without alpha digits the
// colour is opaque. On failure it returns false and leaves out untouched, so ReadTag can treat the
// tag as plain text.
bool ParseHexColor(std::string_view v, Color& out) {
  if (v.empty()) return false;
  if (v.front() != '#') {
    struct Named {
      const char* name;
      Color color;
    };
    static const Named names[] = {{"red", {1, 0, 0}},       {"green", {0, 0.5f, 0}}, {"blue", {0, 0, 1}},
                                  {"white", {1, 1, 1}},     {"black", {0, 0, 0}},    {"yellow", {1, 0.92f, 0.016f}},
                                  {"orange", {1, 0.65f, 0}}, {"grey", {0.5f, 0.5f, 0.5f}}, {"lime", {0, 1, 0}}};
    for (auto& n : names)
      if (v == n.name) {
        out = n.color;
        return true;
      }
    return false;
  }
  v.remove_prefix(1);
  if (v.size() != 6 && v.size() != 8) return false;
  unsigned value[4] = {0, 0, 0, 255};
  for (size_t k = 0; k < v.size() / 2; ++k) {
    unsigned byte = 0;
    for (size_t j = 0; j < 2; ++j) {
      char c = v[k * 2 + j];
      int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
      if (d < 0) return false;
      // Two digits make one channel: for "#FF8000" the pairs give 15*16+15 = 255, 8*16+0 = 128 and
      // 0, which become 1, about 0.5 and 0.
      byte = byte * 16 + static_cast<unsigned>(d);
    }
    value[k] = byte;
  }
  out = {value[0] / 255.0f, value[1] / 255.0f, value[2] / 255.0f, value[3] / 255.0f};
  return true;
}

enum class TagKind { None, OpenColor, CloseColor, OpenBold, CloseBold };
struct Tag {
  TagKind kind = TagKind::None;
  size_t length = 0;
  Color color;
};
// Reads the tag that starts at index i, which must be inside s. Kind None means the text there is
// not a usable tag. The length may be set even then, so callers must test kind before skipping by
// it.
Tag ReadTag(std::string_view s, size_t i) {
  Tag t;
  if (s[i] != '<') return t;
  size_t end = s.find('>', i);
  if (end == std::string_view::npos) return t;
  std::string_view body = s.substr(i + 1, end - i - 1);
  t.length = end - i + 1;
  if (body == "b") t.kind = TagKind::OpenBold;
  else if (body == "/b") t.kind = TagKind::CloseBold;
  else if (body == "/color") t.kind = TagKind::CloseColor;
  else if (body.substr(0, 6) == "color=") {
    std::string_view value = body.substr(6);
    // The quotes are optional. The size test keeps a single quote mark from counting as both the
    // opening and the closing one.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    if (ParseHexColor(value, t.color)) t.kind = TagKind::OpenColor;
  }
  return t;
}

// Whether an opening tag at `from` has its closing tag later on (nesting of the same kind counted).
bool HasClose(std::string_view s, size_t from, TagKind open, TagKind close) {
  // The opening tag before `from` counts as one. In "<b>a<b>b</b>" the first tag goes 1, 2, 1 and
  // finds no partner, so it stays visible text, while the second one pairs up.
  int depth = 1;
  for (size_t i = from; i < s.size(); ++i) {
    // Moves on by one character, not by tag length, so a stray < in front of a real tag does not
    // hide that tag.
    if (s[i] != '<') continue;
    Tag t = ReadTag(s, i);
    if (t.kind == open) ++depth;
    else if (t.kind == close && --depth == 0) return true;
  }
  return false;
}

}  // namespace

// Splits the text into runs of one look. An opening tag counts only if its closing tag follows,
// and a closing tag only if something is open; other tags stay in the text as typed. Colour and
// bold are tracked apart, so their tags may overlap without nesting. Empty text gives no spans.
std::vector<TextSpan> ParseRichText(std::string_view s, const Color& baseColor, bool baseBold) {
  std::vector<TextSpan> spans;
  std::vector<Color> colors = {baseColor};
  int bold = 0;
  auto append = [&](std::string_view piece) {
    if (piece.empty()) return;
    TextSpan look{std::string(), colors.back(), baseBold || bold > 0};
    // Neighbouring pieces with the same look are joined, so a tag that changes nothing does not
    // split a run.
    if (!spans.empty() && spans.back().color == look.color && spans.back().bold == look.bold) {
      spans.back().text += piece;
      return;
    }
    look.text = std::string(piece);
    spans.push_back(std::move(look));
  };
  // Start of the text not yet appended. Tags that are not taken leave it where it is and so end up
  // in the visible run.
  size_t plainStart = 0;
  for (size_t i = 0; i < s.size();) {
    if (s[i] != '<') {
      ++i;
      continue;
    }
    Tag t = ReadTag(s, i);
    bool take = false;
    switch (t.kind) {
      case TagKind::OpenColor: take = HasClose(s, i + t.length, TagKind::OpenColor, TagKind::CloseColor); break;
      case TagKind::OpenBold: take = HasClose(s, i + t.length, TagKind::OpenBold, TagKind::CloseBold); break;
      // The base colour at the bottom of the stack is not popped, so colors.back() stays valid.
      case TagKind::CloseColor: take = colors.size() > 1; break;
      case TagKind::CloseBold: take = bold > 0; break;
      case TagKind::None: break;
    }
    if (!take) {
      ++i;
      continue;
    }
    // Must come before the look changes below: append reads the current colour and bold count, and
    // this piece still belongs to the old look.
    append(s.substr(plainStart, i - plainStart));
    switch (t.kind) {
      // A tag replaces the base colour but is faded by its alpha: a tag alpha of 0.5 on a base
      // alpha of 0.5 gives 0.25, so fading the whole text also fades its coloured parts.
      case TagKind::OpenColor: colors.push_back({t.color.r, t.color.g, t.color.b, t.color.a * baseColor.a}); break;
      case TagKind::CloseColor: colors.pop_back(); break;
      case TagKind::OpenBold: ++bold; break;
      case TagKind::CloseBold: --bold; break;
      case TagKind::None: break;
    }
    i += t.length;
    plainStart = i;
  }
  append(s.substr(plainStart));
  return spans;
}

// ---------------------------------------------------------------------------------------------
// Layout of a text

namespace {
// One positioned character. It carries its own look, since a line can mix several spans.
struct Placed {
  uint32_t codepoint;
  float x;       // pen position from the line's left edge
  float advance;
  bool bold;
  Color color;
};
struct Line {
  std::vector<Placed> glyphs;
  // Pen position after the last glyph. Spaces at the end count, except on a line that was broken
  // by wrapping.
  float width = 0;
};
// Result of LayOut, in the units of the font size passed in. It has no lines when there is no
// regular font, and at least one otherwise.
struct Laid {
  std::vector<Line> lines;
  float lineHeight = 0;
  float ascent = 0;
  float Width() const {
    float w = 0;
    for (auto& l : lines) w = std::max(w, l.width);
    return w;
  }
  // Spacing applies between lines and not after the last: three lines of height 20 at spacing 1.5
  // give 20*1.5*2 + 20 = 80.
  float Height(float spacing) const {
    if (lines.empty()) return 0;
    return lineHeight * spacing * static_cast<float>(lines.size() - 1) + lineHeight;
  }
};

bool IsSpace(uint32_t c) { return c == ' ' || c == '\t'; }

// Lays out runs at `size`; maxWidth <= 0 does not wrap.
Laid LayOut(const std::vector<TextSpan>& spans, float size, float maxWidth) {
  Laid out;
  engine::Font* regular = engine::Font::Get(false);
  if (!regular) return out;
  // Line metrics come from the regular font even for bold runs, so every line has the same height
  // and baseline offset.
  out.lineHeight = regular->LineHeight(size);
  out.ascent = regular->Ascent(size);
  // The first line exists before any glyph, so lines.back() is valid and empty text still has the
  // height of one line.
  out.lines.emplace_back();
  // Last character on the current line, for kerning; 0 means none. It carries over from span to
  // span, and a newline clears it.
  uint32_t prev = 0;
  for (const TextSpan& span : spans) {
    engine::Font* font = engine::Font::Get(span.bold);
    for (size_t i = 0; i < span.text.size();) {
      uint32_t cp = engine::NextCodepoint(span.text, i);
      // Dropped, so "\r\n" breaks the line once.
      if (cp == '\r') continue;
      if (cp == '\n') {
        out.lines.emplace_back();
        prev = 0;
        continue;
      }
      // A character the font lacks is replaced here, before measuring, so Lines() and the drawn
      // glyphs show the same question mark.
      if (!font->HasGlyph(cp) && !IsSpace(cp)) cp = '?';
      Line* line = &out.lines.back();
      float kern = prev ? font->Kerning(prev, cp, size) : 0;
      float adv = font->Advance(cp, size);
      float x = line->width + kern;
      // Spaces do not cause a break and may hang over the edge. An empty line takes its glyph
      // whatever the width, or a very narrow box would produce empty lines. With width 50 and
      // advances of 10, "abc def" breaks at e: d moves to the next line at x 0, e follows at 10,
      // and the first line shrinks to 30.
      if (maxWidth > 0 && !IsSpace(cp) && x + adv > maxWidth + 1e-3f && !line->glyphs.empty()) {
        // Break after the last space; a word longer than the line breaks where it is.
        size_t cut = line->glyphs.size();
        for (size_t k = line->glyphs.size(); k-- > 0;)
          if (IsSpace(line->glyphs[k].codepoint)) {
            cut = k + 1;
            break;
          }
        Line next;
        if (cut < line->glyphs.size()) {
          // The moved part starts at x 0 on its new line, so the position of its first glyph is
          // taken off all of them.
          float shift = line->glyphs[cut].x;
          for (size_t k = cut; k < line->glyphs.size(); ++k) {
            Placed g = line->glyphs[k];
            g.x -= shift;
            next.glyphs.push_back(g);
          }
          next.width = line->width - shift;
        }
        line->glyphs.resize(cut);
        // Trailing spaces do not count in the width of a broken line.
        while (!line->glyphs.empty() && IsSpace(line->glyphs.back().codepoint)) line->glyphs.pop_back();
        line->width = line->glyphs.empty() ? 0 : line->glyphs.back().x + line->glyphs.back().advance;
        out.lines.push_back(std::move(next));
        // push_back may move the lines in memory, so the old pointer must not be used after it.
        line = &out.lines.back();
        // Kerning is kept only when the preceding character moved along; the first glyph of a line
        // starts at 0.
        x = line->width + (line->glyphs.empty() ? 0 : kern);
      }
      line->glyphs.push_back({cp, x, adv, span.bold, span.color});
      line->width = x + adv;
      prev = cp;
    }
  }
  return out;
}
}  // namespace

// Holds two independent results: the best-fit size with its key and box, and the last layout with
// the inputs it was made from.
struct Text::LayoutCache {
  std::string fitKey;
  Vector2 fitBox{0};
  // 0 means not computed yet; BestFit returns at least 1.
  int fitSize = 0;
  std::string text;
  int size = 0;
  float width = 0;
  bool wrap = false, rich = false, bold = false;
  Color color;
  Laid laid;
};

namespace {
std::vector<TextSpan> SpansOf(const Text& t) {
  bool bold = t.fontStyle == FontStyle::Bold;
  if (t.supportRichText) return ParseRichText(t.text, t.color, bold);
  return {TextSpan{t.text, t.color, bold}};
}
}  // namespace

// With best fit on, fontSize is ignored and the size is searched for, then kept until the key or
// the box changes.
int Text::ResolvedFontSize() const {
  if (!resizeTextForBestFit) return std::max(fontSize, 1);
  ::Rect box = engine::UiSystem::RectOf(Rect());
  Vector2 size{box.width, box.height};
  if (!cache_) cache_ = std::make_shared<LayoutCache>();
  LayoutCache& c = *cache_;
  // Holds the settings that BestFit reads, apart from the box, which is compared separately. Any
  // new setting that affects measuring must be added here, or a stale size is returned. Colour is
  // left out because it does not change sizes.
  const std::string key = text + '\x01' + std::to_string(resizeTextMinSize) + ',' + std::to_string(resizeTextMaxSize) + ',' +
                          std::to_string(static_cast<int>(horizontalOverflow)) + ',' + std::to_string(lineSpacing) + ',' +
                          std::to_string(static_cast<int>(fontStyle)) + (supportRichText ? "r" : "p");
  if (c.fitSize > 0 && c.fitKey == key && c.fitBox == size) return c.fitSize;
  c.fitKey = key;
  c.fitBox = size;
  c.fitSize = BestFit(size);
  return c.fitSize;
}

// Binary search for the largest size whose layout fits the box, on the assumption that a size
// above one that fails also fails.
int Text::BestFit(Vector2 size) const {
  auto spans = SpansOf(*this);
  bool wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
  auto fits = [&](int s) {
    Laid l = LayOut(spans, static_cast<float>(s), wrap ? size.x : 0);
    return l.Height(lineSpacing) <= size.y + 1e-3f && l.Width() <= size.x + 1e-3f;
  };
  int lo = std::max(1, resizeTextMinSize), hi = std::max(lo, resizeTextMaxSize);
  // The smallest size is returned even when it does not fit; the text then overflows the box.
  if (!fits(lo)) return lo;
  while (lo < hi) {
    // Rounded up, so that lo = mid makes progress when lo and hi are neighbours. For 10 to 13 with
    // 12 the largest that fits: 12 fits, 13 fails, and the result is 12.
    int mid = (lo + hi + 1) / 2;
    if (fits(mid)) lo = mid;
    else hi = mid - 1;
  }
  return lo;
}

namespace {
const Laid& CachedLayout(std::shared_ptr<Text::LayoutCache>& cache, const Text& t, int size, float width);
}

// The text as it is shown, one UTF-8 string per line: taken tags are gone, as are the spaces at
// wrapped line ends. It makes a new layout on each call.
std::vector<std::string> Text::Lines() const {
  int size = ResolvedFontSize();
  bool wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
  Laid laid = LayOut(SpansOf(*this), static_cast<float>(size), wrap ? Rect()->Size().x : 0);
  std::vector<std::string> out;
  for (auto& line : laid.lines) {
    std::string s;
    for (auto& g : line.glyphs) {
      uint32_t c = g.codepoint;
      if (c < 0x80) s += static_cast<char>(c);
      else if (c < 0x800) {
        // Two bytes: U+00E9 becomes C3 A9, the top bits 3 in the first byte and the low six bits
        // 29 in the second.
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
      } else if (c < 0x10000) {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
      } else {
        s += static_cast<char>(0xF0 | (c >> 18));
        s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
      }
    }
    out.push_back(s);
  }
  return out;
}

// Width of the longest line when only newlines break the text. It uses fontSize even when best fit
// is on.
float Text::PreferredWidth() const {
  return LayOut(SpansOf(*this), static_cast<float>(std::max(fontSize, 1)), 0).Width();
}
// With wrapping on, the height depends on the current width, so the width must be settled before
// this is asked.
float Text::PreferredHeight() const {
  bool wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
  return LayOut(SpansOf(*this), static_cast<float>(std::max(fontSize, 1)), wrap ? Rect()->Size().x : 0)
      .Height(lineSpacing);
}

ImagePtr Text::MainTexture() const { return engine::Font::Atlas(); }

// Layout is in canvas units, while glyphs are fetched at the size they have on screen and scaled
// back. ResolvedFontSize must run first, as its result is an input of the cached layout.
void Text::PopulateMesh(UiMesh& mesh) const {
  if (text.empty()) return;
  RectTransform* r = Rect();
  ::Rect box = engine::UiSystem::RectOf(r);
  int size = ResolvedFontSize();
  bool wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
  const Laid& laid = CachedLayout(cache_, *this, size, wrap ? box.width : 0);
  if (laid.lines.empty()) return;
  float scale = engine::UiSystem::CanvasScaleOf(r);
  int pixelSize = std::max(1, static_cast<int>(std::lround(size * scale)));
  // Size 14 at scale 1.5 takes 21-pixel glyphs, and each atlas pixel then covers 14/21 = 0.667
  // units.
  float unit = static_cast<float>(size) / static_cast<float>(pixelSize);  // canvas units per atlas pixel
  const ImagePtr& atlas = engine::Font::Atlas();
  Vector2 frac = TextAnchorFraction(alignment);
  float step = laid.lineHeight * lineSpacing;
  size_t count = laid.lines.size();
  // With line height 20, spacing 1 and a box of 50, a second line ends at 40 and fits, a third
  // would end at 60, so two are drawn.
  if (verticalOverflow == VerticalWrapMode::Truncate) {
    // Only the lines that fit; at least the first.
    size_t fit = 1;
    while (fit < count && step * static_cast<float>(fit) + laid.lineHeight <= box.height + 1e-3f) ++fit;
    count = fit;
  }
  float blockHeight = count ? step * static_cast<float>(count - 1) + laid.lineHeight : 0;
  // Y grows upwards, so this is the upper edge of the block. A block of 40 in a box of 100 with
  // fraction 0.5 starts at 30 and has its top at 70.
  float top = box.y + (box.height - blockHeight) * frac.y + blockHeight;
  for (size_t li = 0; li < count; ++li) {
    const Line& line = laid.lines[li];
    float left = box.x + (box.width - line.width) * frac.x;
    float baseline = top - step * static_cast<float>(li) - laid.ascent;
    // Whole atlas pixels keep small glyphs sharp.
    float penY = std::round(baseline * scale) / scale;
    for (const Placed& g : line.glyphs) {
      if (IsSpace(g.codepoint)) continue;
      engine::Font* font = engine::Font::Get(g.bold);
      const engine::Font::Glyph& glyph = font->GlyphAt(g.codepoint, pixelSize);
      if (glyph.width <= 0) continue;
      // Each glyph is rounded from its exact position, so rounding errors do not add up along the
      // line.
      float penX = std::round((left + g.x) * scale) / scale;
      // offsetY runs downwards from the baseline to the top of the glyph, so its lower edge lies
      // at offsetY plus height below the baseline.
      Vector2 lo{penX + glyph.offsetX * unit, penY - (glyph.offsetY + glyph.height) * unit};
      Vector2 hi{lo.x + glyph.width * unit, lo.y + glyph.height * unit};
      float aw = static_cast<float>(atlas->width), ah = static_cast<float>(atlas->height);
      // The atlas counts rows from the top, so the lower corner of the quad takes the larger v.
      Vector2 uvLo{glyph.x / aw, (glyph.y + glyph.height) / ah};
      Vector2 uvHi{(glyph.x + glyph.width) / aw, glyph.y / ah};
      mesh.AddQuad(lo, hi, uvLo, uvHi, g.color);
    }
  }
}

namespace {
// Keeps one layout per text and rebuilds it when an input differs. The returned reference holds
// until the next rebuild. Line spacing and alignment are not compared, since PopulateMesh applies
// them afterwards; colour is, because the placed glyphs store it.
const Laid& CachedLayout(std::shared_ptr<Text::LayoutCache>& cache, const Text& t, int size, float width) {
  bool wrap = width > 0;
  bool bold = t.fontStyle == FontStyle::Bold;
  if (!cache) cache = std::make_shared<Text::LayoutCache>();
  Text::LayoutCache& c = *cache;
  if (c.laid.lines.empty() || c.text != t.text || c.size != size || c.width != width || c.wrap != wrap ||
      c.rich != t.supportRichText || c.bold != bold || !(c.color == t.color)) {
    c.text = t.text;
    c.size = size;
    c.width = width;
    c.wrap = wrap;
    c.rich = t.supportRichText;
    c.bold = bold;
    c.color = t.color;
    c.laid = LayOut(SpansOf(t), static_cast<float>(size), width);
  }
  return c.laid;
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// Drawing outside a canvas

namespace {
// Only the last batch may grow: adding to an earlier one would change the drawing order. A clipped
// batch is not reused, as the clip would cut the new quads too.
UiDrawBatch& BatchFor(UiDrawList& list, const ImagePtr& texture) {
  if (list.batches.empty() || list.batches.back().texture != texture || list.batches.back().clip) {
    list.batches.push_back({});
    list.batches.back().texture = texture;
  }
  return list.batches.back();
}
}  // namespace

void UiDrawRect(UiDrawList& list, const ::Rect& r, const Color& color) {
  UiMesh mesh;
  mesh.AddQuad({r.x, r.y}, {r.x + r.width, r.y + r.height}, {0, 0}, {1, 1}, color);
  auto& out = BatchFor(list, nullptr).vertices;
  out.insert(out.end(), mesh.vertices.begin(), mesh.vertices.end());
}

// Draws unwrapped text downwards from topLeft and returns its size, zero for empty text. Tags are
// drawn as typed, because the text goes in as a single span.
Vector2 UiDrawText(UiDrawList& list, std::string_view text, Vector2 topLeft, float pixelSize, const Color& color,
                   bool bold) {
  engine::Font* font = engine::Font::Get(bold);
  if (!font || text.empty()) return Vector2(0);
  int px = std::max(1, static_cast<int>(std::lround(pixelSize)));
  Laid laid = LayOut({TextSpan{std::string(text), color, bold}}, static_cast<float>(px), 0);
  UiMesh mesh;
  const ImagePtr& atlas = engine::Font::Atlas();
  for (size_t li = 0; li < laid.lines.size(); ++li) {
    float baseline = std::round(topLeft.y - laid.lineHeight * static_cast<float>(li) - laid.ascent);
    for (const Placed& g : laid.lines[li].glyphs) {
      if (IsSpace(g.codepoint)) continue;
      const engine::Font::Glyph& glyph = font->GlyphAt(g.codepoint, px);
      if (glyph.width <= 0) continue;
      float x = std::round(topLeft.x + g.x);
      Vector2 lo{x + glyph.offsetX, baseline - (glyph.offsetY + glyph.height)};
      Vector2 hi{lo.x + glyph.width, lo.y + glyph.height};
      float aw = static_cast<float>(atlas->width), ah = static_cast<float>(atlas->height);
      mesh.AddQuad(lo, hi, {glyph.x / aw, (glyph.y + glyph.height) / ah}, {(glyph.x + glyph.width) / aw, glyph.y / ah},
                   color);
    }
  }
  auto& out = BatchFor(list, atlas).vertices;
  out.insert(out.end(), mesh.vertices.begin(), mesh.vertices.end());
  return {laid.Width(), laid.Height(1)};
}
