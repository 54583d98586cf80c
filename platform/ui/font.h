// Font: a TrueType or OpenType (CFF) face read with stb_truetype, baked into glyph atlases on
// demand, one set of pages per pixel height. Atlases are PixelTextures of white pixels whose
// alpha is the glyph's coverage, so the ordinary textured shader draws them in any colour.
//
// Limits: Latin-1 (code points 32 to 255); other characters show as '?'. Heights are clamped to
// 4..128 pixels and stepped (see BakedPixelHeight). Each height's glyphs are laid out on as
// many pages as they need, each at most 512 x 512 pixels (wider only for a glyph that would not
// fit), so every glyph is drawn at every height. A page is rasterised only when a glyph on it is
// first drawn, and is only as tall as its glyphs; the pages are kept while the font lives or
// until DropUnusedAtlases finds their height unused.
#pragma once

#include <cstddef>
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
  Vec2 uvMin, uvMax;  // texture coordinates (v up) in the atlas page
  float advance = 0;  // pen movement in pixels
  int page = 0;       // the atlas page holding the glyph (see Font::Atlas)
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
  // The glyph of a Latin-1 code point at a pixel height (laying out that height's pages if
  // needed; no pixels are made until its page is drawn).
  const GlyphQuad& Glyph(int pixelHeight, unsigned codePoint);
  // One atlas page of a pixel height, rasterised on first use. The texture stays at the same
  // address until its height is dropped.
  const PixelTexture& Atlas(int pixelHeight, int page = 0);
  // How many pages a pixel height's glyphs are laid out on.
  int AtlasPages(int pixelHeight);

  static int ClampPixelHeight(int h);
  // The atlas height for text covering `exactPixels` on screen: rounded up to a step of 2, 4, 8
  // or 16 pixels (below 16, 32, 64 pixels, and above), then clamped. Text that animates its scale
  // (a shaken button's label) so bakes a handful of atlases instead of one per frame, each of
  // which would be kept for good.
  static int BakedPixelHeight(float exactPixels);
  // Drops the atlases of heights nobody asked for since the previous call (a panel with text
  // that has closed); they are baked again when next drawn. The UI renderer calls it for the
  // default font every few seconds. Returns how many heights were dropped.
  int DropUnusedAtlases();
  size_t bakedHeights() const { return baked_.size(); }
  // The pixels of every page rasterised so far, across all heights: what the atlases occupy.
  size_t atlasPixels() const;

private:
  struct PageLayout;
  struct Page {
    std::shared_ptr<const PageLayout> layout;  // where its glyphs sit
    PixelTexture atlas;                        // empty until rasterised
    bool rasterised = false;
  };
  struct Baked {
    std::vector<GlyphQuad> glyphs;  // index code point - 32
    std::vector<Page> pages;        // sized once, so page textures keep their addresses
    bool used = true;               // asked for since the last DropUnusedAtlases
  };
  struct Info;
  Font() = default;
  Baked& Bake(int pixelHeight);
  // A page's coverage as white pixels, bottom row first as textures keep them.
  static std::vector<Color8> Rasterise(const Info& font, const PageLayout& page);

  // Shared with the atlases' pixel sources, which bake again after their pixels were freed.
  std::shared_ptr<const std::vector<unsigned char>> data_;
  std::unique_ptr<Info> info_;
  std::map<int, Baked> baked_;
};

// Decodes UTF-8 into Latin-1 code points ('?' for anything beyond, and for broken bytes).
std::vector<unsigned> DecodeLatin1(std::string_view utf8);

}  // namespace engine
