// Whether a Text draws every glyph of its text: one quad for each inked character (anything but
// spaces and line breaks), each over glyph pixels in its atlas. Shared by the font's tests and
// the whole-game check of the built-in texts.
#pragma once

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/gfx/gpu_texture.h"
#include "platform/ui/font.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text.h"

namespace engine::test {

// Pixels of the atlas under a glyph quad's texture rectangle that hold any coverage.
inline int CoveredPixels(const UiQuad& q) {
  const PixelTexture* atlas = q.texture.pixels();
  if (!atlas || atlas->empty()) return 0;
  const Vec2 lo = q.uv[0], hi = q.uv[2];
  const int x0 = static_cast<int>(std::floor(std::min(lo.x, hi.x) * atlas->width()));
  const int x1 = static_cast<int>(std::ceil(std::max(lo.x, hi.x) * atlas->width()));
  const int y0 = static_cast<int>(std::floor(std::min(lo.y, hi.y) * atlas->height()));
  const int y1 = static_cast<int>(std::ceil(std::max(lo.y, hi.y) * atlas->height()));
  int covered = 0;
  for (int y = std::max(0, y0); y < std::min(atlas->height(), y1); ++y)
    for (int x = std::max(0, x0); x < std::min(atlas->width(), x1); ++x)
      covered += atlas->GetPixel(x, y).a > 0;
  return covered;
}

// What is wrong with how the text draws now; empty when every glyph is there.
inline std::string GlyphFaults(const Text& t) {
  const std::vector<unsigned> cps = DecodeLatin1(t.text);
  const auto inked = std::count_if(cps.begin(), cps.end(),
                                   [](unsigned c) { return c != ' ' && c != '\n' && c != 0xA0; });
  std::vector<UiQuad> quads;
  t.CollectQuads(quads, 1);
  std::string faults;
  if (quads.size() != static_cast<size_t>(inked))
    faults += std::to_string(quads.size()) + " of " + std::to_string(inked) + " glyphs drawn. ";
  const auto blank = std::count_if(quads.begin(), quads.end(),
                                   [](const UiQuad& q) { return CoveredPixels(q) == 0; });
  if (blank) faults += std::to_string(blank) + " glyphs over empty atlas pixels. ";
  return faults;
}

}  // namespace engine::test
