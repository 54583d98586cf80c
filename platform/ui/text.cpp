/*
 * Turns a string into textured glyph quads for the draw list. The on-screen size picks a baked
 * glyph height, Layout breaks the text into lines measured in that height's pixels, and
 * CollectQuads places the glyphs in local units before transforming them by the object's matrix.
 * Lines runs the same layout but returns strings. Nothing is cached between calls, so each one
 * follows the current rectangle, scale and font.
 */
#include "platform/ui/text.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/scene_object.h"
#include "platform/ui/font.h"

namespace engine {

Font* Text::ResolveFont() const {
  if (font) return font.get();
  // Created on first need and shared by every label without a font; the static keeps ownership, so
  // the raw pointer returned stays valid.
  static std::shared_ptr<Font> fallback = Font::Default();
  return fallback.get();
}

// Screen pixels per local unit along the element's x axis.
float Text::PixelsPerUnit() const {
  const Mat4 m = object().localToWorld();
  const float s = m.TransformVector({1, 0, 0}).Length();
  // A scale collapsed to zero yields 1, because CollectQuads divides by this value.
  return s > 1e-6f ? s : 1;
}

Text::GlyphSize Text::SizeOnScreen(float ppu) const {
  const float exact = std::clamp(fontSize * ppu, 4.f, 128.f);
  // If 36 pixels are wanted and the font bakes 40, scale is 0.9.
  const int baked = Font::BakedPixelHeight(exact);
  return {baked, exact / static_cast<float>(baked)};
}

// Greedy breaking in one pass. Widths and maxWidth are in baked pixels; a maxWidth of zero or less
// turns wrapping off.
std::vector<Text::Line> Text::Layout(Font& f, const std::vector<unsigned>& cps, int px,
                                     float maxWidth) const {
  std::vector<Line> lines;
  size_t begin = 0;
  float width = 0;
  size_t lastSpace = std::string::npos;
  float widthAtSpace = 0;
  for (size_t i = 0; i < cps.size(); ++i) {
    if (cps[i] == '\n') {
      lines.push_back({begin, i, width});
      begin = i + 1;
      width = 0;
      lastSpace = std::string::npos;
      continue;
    }
    const float advance = f.Glyph(px, cps[i]).advance;
    if (cps[i] == ' ') {
      lastSpace = i;
      // Width before the space is added, so a line broken here is aligned without its trailing
      // space.
      widthAtSpace = width;
    }
    // Requiring i > begin leaves at least one character on a line, even when a single glyph is
    // wider than maxWidth.
    if (wrap && maxWidth > 0 && width + advance > maxWidth && i > begin) {
      if (lastSpace != std::string::npos && lastSpace > begin) {
        // Break at the last space; the rest of the word starts the next line.
        lines.push_back({begin, lastSpace, widthAtSpace});
        // The space at the break belongs to neither line.
        begin = lastSpace + 1;
        width = 0;
        for (size_t k = begin; k < i; ++k) width += f.Glyph(px, cps[k]).advance;
      } else {
        lines.push_back({begin, i, width});  // one long word: break inside it
        begin = i;
        width = 0;
      }
      lastSpace = std::string::npos;
    }
    width += advance;
  }
  // Runs even when nothing is left: empty text gives one empty line, and "a\n" gives two lines.
  lines.push_back({begin, cps.size(), width});
  return lines;
}

std::vector<std::string> Text::Lines() const {
  std::vector<std::string> out;
  Font* f = ResolveFont();
  const RectTransform* rt = rectTransform();
  if (!f || !rt) return out;
  const float ppu = PixelsPerUnit();
  const GlyphSize g = SizeOnScreen(ppu);
  const std::vector<unsigned> cps = DecodeLatin1(text);
  // Local width to baked pixels: 200 units at 2 pixels per unit and scale 0.8 make 500.
  // CollectQuads must convert alike, or these lines would differ from the drawn ones.
  for (const Line& l : Layout(*f, cps, g.baked, rt->size().x * ppu / g.scale)) {
    std::string s;
    for (size_t i = l.begin; i < l.end; ++i) s.push_back(static_cast<char>(cps[i]));
    out.push_back(s);
  }
  return out;
}

void Text::CollectQuads(std::vector<UiQuad>& out, float alpha) const {
  Font* f = ResolveFont();
  const RectTransform* rt = rectTransform();
  if (!f || !rt || text.empty()) return;
  const GlyphSize size = SizeOnScreen(PixelsPerUnit());
  const int px = size.baked;
  // Everything below is in local units: baked pixel metrics times upp.
  const float upp = size.scale / PixelsPerUnit();
  const std::vector<unsigned> cps = DecodeLatin1(text);
  const Rect r = rt->rect();
  const std::vector<Line> lines = Layout(*f, cps, px, r.width / upp);

  const float lineHeight = f->LineHeight(px) * lineSpacing * upp;
  const float ascent = f->Ascent(px) * upp;
  const float blockHeight = lineHeight * lines.size();
  const Vec2 align = AlignmentFraction(alignment);
  // With y upward, a 40-unit block in a 100-unit rectangle at align.y 0.5 starts 30 below the top
  // edge.
  const float top = r.y + r.height - (r.height - blockHeight) * align.y;
  const Mat4 m = object().localToWorld();
  const ColorF c = FinalColor(alpha);
  // Glyphs come from several atlas pages at large heights. They are handed out page by page, so
  // a line costs one draw per page rather than one per change of page; glyphs of one colour
  // blend to the same pixels in any order.
  std::vector<std::pair<int, UiQuad>> glyphs;
  for (size_t li = 0; li < lines.size(); ++li) {
    const Line& line = lines[li];
    float pen = r.x + (r.width - line.width * upp) * align.x;
    const float baseline = top - ascent - lineHeight * li;
    for (size_t i = line.begin; i < line.end; ++i) {
      const GlyphQuad& g = f->Glyph(px, cps[i]);
      // Glyphs without area, such as a blank, make no quad but still advance the pen below.
      if (g.max.x > g.min.x && g.max.y > g.min.y) {
        const float x0 = pen + g.min.x * upp, x1 = pen + g.max.x * upp;
        const float y0 = baseline + g.min.y * upp, y1 = baseline + g.max.y * upp;
        UiQuad q;
        q.corners = {m.TransformPoint({x0, y0, 0}), m.TransformPoint({x0, y1, 0}),
                     m.TransformPoint({x1, y1, 0}), m.TransformPoint({x1, y0, 0})};
        // Same corner order as above: the two lists are matched by index.
        q.uv = {g.uvMin, Vec2{g.uvMin.x, g.uvMax.y}, g.uvMax, Vec2{g.uvMax.x, g.uvMin.y}};
        q.color = c;
        q.texture = TextureRef(&f->Atlas(px, g.page));
        q.material = material.get();
        q.alphaTexture = true;
        glyphs.emplace_back(g.page, q);
      }
      pen += g.advance * upp;
    }
  }
  // Stable, so glyphs of one page keep their reading order.
  std::stable_sort(glyphs.begin(), glyphs.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& [page, q] : glyphs) out.push_back(q);
}

void Text::Reflect(FieldVisitor& v) {
  Graphic::Reflect(v);
  v.Field("text", text);
  v.Field("fontSize", fontSize);
  v.Field("alignment", alignment);
  v.Field("wrap", wrap);
  v.Field("lineSpacing", lineSpacing);
}

}  // namespace engine
