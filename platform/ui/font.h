// Font: a TrueType or OpenType (CFF) face read with stb_truetype, baked into glyph atlases on
// demand, one per pixel height. Atlases are PixelTextures of white pixels whose alpha is the
// glyph's coverage, so the ordinary textured shader draws them in any colour.
//
// Limits: Latin-1 (code points 32 to 255); other characters show as '?'. Each baked pixel
// height gets an atlas 512 wide and as tall as its glyphs need (at most 512), kept while the font
// lives (heights are clamped to 4..128 pixels so that one always fits, and stepped, see
// BakedPixelHeight).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/pixel_texture.h"
#include "platform/core/vec.h"

namespace engine {

struct GlyphQuad {
  Vec2 min, max;      // in pixels: x from the pen, y up from the baseline
  Vec2 uvMin, uvMax;  // atlas texture coordinates (v up)
  float advance = 0;  // pen movement in pixels
};

class Font {
public:
  // Reads a font file; nullptr (with the reason in error) when it is missing or unreadable.
  static std::shared_ptr<Font> Load(const std::string& path, std::string& error);
  // The game's face (Comic Neue Bold), from the build's assets or the system; nullptr when
  // neither has it (text then draws nothing).
  static std::shared_ptr<Font> Default();

  ~Font();

  // Metrics in pixels for a pixel height.
  float Ascent(int pixelHeight) const;
  float LineHeight(int pixelHeight) const;
  // The glyph of a Latin-1 code point at a pixel height (baking the atlas if needed).
  const GlyphQuad& Glyph(int pixelHeight, unsigned codePoint);
  const PixelTexture& Atlas(int pixelHeight);

  static int ClampPixelHeight(int h);
  // The atlas height for text covering `exactPixels` on screen: rounded up to a step of 2, 4, 8
  // or 16 pixels (below 16, 32, 64 pixels, and above), then clamped. Text that animates its scale
  // (a shaken button's label) so bakes a handful of atlases instead of one per frame, each of
  // which would be kept for good.
  static int BakedPixelHeight(float exactPixels);
  // Drops the atlases of heights nobody asked for since the previous call (a panel with text
  // that has closed); they are baked again when next drawn. The UI renderer calls it for the
  // default font every few seconds. Returns how many were dropped.
  int DropUnusedAtlases();
  size_t bakedHeights() const { return baked_.size(); }

private:
  struct Baked {
    PixelTexture atlas;
    std::vector<GlyphQuad> glyphs;  // index code point - 32
    bool used = true;               // asked for since the last DropUnusedAtlases
  };
  Font() = default;
  Baked& Bake(int pixelHeight);

  // Shared with the atlases' pixel sources, which bake again after their pixels were freed.
  std::shared_ptr<const std::vector<unsigned char>> data_;
  struct Info;
  std::unique_ptr<Info> info_;
  std::map<int, Baked> baked_;
};

// Decodes UTF-8 into Latin-1 code points ('?' for anything beyond, and for broken bytes).
std::vector<unsigned> DecodeLatin1(std::string_view utf8);

}  // namespace engine
