// Font loading and glyph atlases: each pixel height's glyphs are laid out once onto pages (boxes
// only, from the font's metrics), and a page is rasterised when a glyph on it is first drawn.
// Pages are drawn only, so their CPU pixels go after upload and are rasterised again if needed.
#include "platform/ui/font.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

namespace engine {
namespace {
constexpr unsigned kFirst = 32, kCount = 224;
// A page's largest side: small enough to keep a height's memory close to what its drawn glyphs
// need, large enough that a line of text touches only a few pages.
constexpr int kPageSide = 512;
// Blank pixels around each glyph, so bilinear sampling never picks up a neighbour.
constexpr int kPad = 1;
}  // namespace

struct Font::Info {
  stbtt_fontinfo face;
};

// One page: its size and the glyphs on it, at pixel positions counted from the top row.
struct Font::PageLayout {
  struct Placed {
    int glyph;  // the font's glyph index
    int x, y, w, h;
  };
  float scale = 1;  // font units to pixels
  int width = 0, rows = 0;
  std::vector<Placed> glyphs;
};

Font::~Font() = default;

std::vector<Color8> Font::Rasterise(const Info& font, const PageLayout& page) {
  std::vector<unsigned char> coverage(static_cast<size_t>(page.width) * page.rows);
  for (const PageLayout::Placed& g : page.glyphs)
    stbtt_MakeGlyphBitmap(&font.face, coverage.data() + static_cast<size_t>(g.y) * page.width + g.x,
                          g.w, g.h, page.width, page.scale, page.scale, g.glyph);
  std::vector<Color8> pixels(coverage.size());
  for (int y = 0; y < page.rows; ++y)
    for (int x = 0; x < page.width; ++x)
      pixels[static_cast<size_t>(page.rows - 1 - y) * page.width + x] =
          Color8{255, 255, 255, coverage[static_cast<size_t>(y) * page.width + x]};
  return pixels;
}

std::shared_ptr<Font> Font::Load(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot open font " + path;
    return nullptr;
  }
  std::shared_ptr<Font> font(new Font());
  font->data_ = std::make_shared<std::vector<unsigned char>>(std::istreambuf_iterator<char>(in),
                                                             std::istreambuf_iterator<char>());
  font->info_ = std::make_unique<Info>();
  const std::vector<unsigned char>& data = *font->data_;
  const int offset = data.empty() ? -1 : stbtt_GetFontOffsetForIndex(data.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&font->info_->face, data.data(), offset)) {
    error = "not a font: " + path;
    return nullptr;
  }
  return font;
}

std::shared_ptr<Font> Font::Default() {
  static std::shared_ptr<Font> font = [] {
    std::vector<std::string> candidates;
    if (const char* dir = std::getenv("COLORBOOK_ASSETS"))
      candidates.push_back(std::string(dir) + "/fonts/ComicNeue-Bold.otf");
    candidates.push_back("assets/fonts/ComicNeue-Bold.otf");
    candidates.push_back("/usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf");
    for (const std::string& path : candidates) {
      std::error_code ec;
      if (!std::filesystem::exists(path, ec)) continue;
      std::string error;
      if (auto f = Load(path, error)) return f;
    }
    return std::shared_ptr<Font>();
  }();
  return font;
}

int Font::ClampPixelHeight(int h) {
  return std::clamp(h, 4, 128);
}

int Font::BakedPixelHeight(float exactPixels) {
  if (!(exactPixels > 0)) return ClampPixelHeight(0);
  const int step = exactPixels < 16 ? 2 : exactPixels < 32 ? 4 : exactPixels < 64 ? 8 : 16;
  // A hair below a step stays on it, so float noise in a scale bakes no extra height.
  const int steps = static_cast<int>(std::ceil(exactPixels / step - 1e-3f));
  return ClampPixelHeight(steps * step);
}

float Font::Ascent(int pixelHeight) const {
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info_->face, &ascent, &descent, &gap);
  return ascent * stbtt_ScaleForPixelHeight(&info_->face, static_cast<float>(pixelHeight));
}

float Font::LineHeight(int pixelHeight) const {
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info_->face, &ascent, &descent, &gap);
  return (ascent - descent + gap) *
         stbtt_ScaleForPixelHeight(&info_->face, static_cast<float>(pixelHeight));
}

Font::Baked& Font::Bake(int pixelHeight) {
  pixelHeight = ClampPixelHeight(pixelHeight);
  if (auto it = baked_.find(pixelHeight); it != baked_.end()) {
    it->second.used = true;
    return it->second;
  }
  const stbtt_fontinfo& face = info_->face;
  const float scale = stbtt_ScaleForPixelHeight(&face, static_cast<float>(pixelHeight));
  struct Box {
    int glyph, x0, y0, x1, y1;
    float advance;
  };
  std::vector<Box> boxes(kCount);
  int widest = 0, tallest = 0;
  for (unsigned i = 0; i < kCount; ++i) {
    Box& b = boxes[i];
    b.glyph = stbtt_FindGlyphIndex(&face, static_cast<int>(kFirst + i));
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&face, b.glyph, &advance, &bearing);
    b.advance = scale * advance;
    stbtt_GetGlyphBitmapBox(&face, b.glyph, scale, scale, &b.x0, &b.y0, &b.x1, &b.y1);
    widest = std::max(widest, b.x1 - b.x0);
    tallest = std::max(tallest, b.y1 - b.y0);
  }
  // A page holds any one glyph, however large the face draws it.
  const int pageWidth = std::max(kPageSide, widest + 2 * kPad);
  const int pageRows = std::max(kPageSide, tallest + 2 * kPad);

  // Shelves left to right, top to bottom; a glyph that does not fit starts the next page.
  std::vector<PageLayout> layouts(1);
  std::vector<int> pageOf(kCount, 0), xOf(kCount, 0), yOf(kCount, 0);
  int x = kPad, y = kPad, shelfBottom = kPad;
  for (unsigned i = 0; i < kCount; ++i) {
    const Box& b = boxes[i];
    const int w = b.x1 - b.x0, h = b.y1 - b.y0;
    if (w <= 0 || h <= 0) continue;  // a space: an advance and no pixels
    if (x + w + kPad > pageWidth) {
      x = kPad;
      y = shelfBottom;
    }
    if (y + h + kPad > pageRows) {
      layouts.emplace_back();
      x = y = shelfBottom = kPad;
    }
    PageLayout& page = layouts.back();
    page.glyphs.push_back({b.glyph, x, y, w, h});
    pageOf[i] = static_cast<int>(layouts.size()) - 1;
    xOf[i] = x;
    yOf[i] = y;
    x += w + kPad;
    shelfBottom = std::max(shelfBottom, y + h + kPad);
    // Each page is as tall as its glyphs, in rows of 4.
    page.rows = std::min(pageRows, (shelfBottom + 3) / 4 * 4);
  }
  for (PageLayout& page : layouts) {
    page.scale = scale;
    page.width = pageWidth;
    page.rows = std::max(page.rows, 4);
  }

  Baked& baked = baked_[pixelHeight];
  baked.glyphs.resize(kCount);
  for (unsigned i = 0; i < kCount; ++i) {
    const Box& b = boxes[i];
    const PageLayout& page = layouts[pageOf[i]];
    const float invW = 1.f / page.width, invRows = 1.f / page.rows;
    const int w = b.x1 - b.x0, h = b.y1 - b.y0;
    GlyphQuad& g = baked.glyphs[i];
    g.advance = b.advance;
    g.page = pageOf[i];
    if (w <= 0 || h <= 0) continue;
    g.min = {static_cast<float>(b.x0), static_cast<float>(-b.y1)};
    g.max = {static_cast<float>(b.x1), static_cast<float>(-b.y0)};
    g.uvMin = {xOf[i] * invW, 1 - (yOf[i] + h) * invRows};
    g.uvMax = {(xOf[i] + w) * invW, 1 - yOf[i] * invRows};
  }
  baked.pages.resize(layouts.size());
  for (size_t p = 0; p < layouts.size(); ++p)
    baked.pages[p].layout = std::make_shared<const PageLayout>(std::move(layouts[p]));
  return baked;
}

int Font::DropUnusedAtlases() {
  const size_t before = baked_.size();
  std::erase_if(baked_, [](const auto& entry) { return !entry.second.used; });
  for (auto& [height, baked] : baked_) baked.used = false;
  return static_cast<int>(before - baked_.size());
}

size_t Font::atlasPixels() const {
  size_t pixels = 0;
  for (const auto& [height, baked] : baked_)
    for (const Page& page : baked.pages)
      pixels += static_cast<size_t>(page.atlas.width()) * page.atlas.height();
  return pixels;
}

const GlyphQuad& Font::Glyph(int pixelHeight, unsigned codePoint) {
  Baked& b = Bake(pixelHeight);
  if (codePoint < kFirst || codePoint >= kFirst + kCount) codePoint = '?';
  return b.glyphs[codePoint - kFirst];
}

int Font::AtlasPages(int pixelHeight) {
  return static_cast<int>(Bake(pixelHeight).pages.size());
}

const PixelTexture& Font::Atlas(int pixelHeight, int pageIndex) {
  Baked& b = Bake(pixelHeight);
  Page& page = b.pages[std::clamp<size_t>(pageIndex, 0, b.pages.size() - 1)];
  if (!page.rasterised) {
    const PageLayout& layout = *page.layout;
    page.atlas = PixelTexture(layout.width, layout.rows, "glyphs");
    page.atlas.SetFilterMode(FilterMode::Bilinear);
    page.atlas.SetPixels(Rasterise(*info_, layout));
    // Drawn only: the GPU layer frees these pixels once uploaded, and rasterising again from
    // the same layout gives them back.
    page.atlas.SetPixelSource([data = data_,
                               layout = page.layout]() -> std::optional<std::vector<Color8>> {
      Info font;
      if (!stbtt_InitFont(&font.face, data->data(), stbtt_GetFontOffsetForIndex(data->data(), 0)))
        return std::nullopt;
      return Rasterise(font, *layout);
    });
    page.rasterised = true;
  }
  return page.atlas;
}

std::vector<unsigned> DecodeLatin1(std::string_view s) {
  std::vector<unsigned> out;
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (extra < 0 || i + extra >= s.size() + (extra == 0 ? 1 : 0)) {
      out.push_back('?');
      ++i;
      continue;
    }
    unsigned cp = extra == 0 ? c : c & (0x3F >> extra);
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      const auto n = static_cast<unsigned char>(s[i + k]);
      if ((n & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (n & 0x3F);
    }
    out.push_back(ok && cp <= 255 ? cp : '?');
    i += ok ? extra + 1 : 1;
  }
  return out;
}

}  // namespace engine
