// Font loading and glyph atlases: each pixel height is baked once into the rows its glyphs need,
// and the atlas is drawn only, so its CPU pixels go after upload and are baked again if needed.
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
constexpr int kAtlasSize = 512;
constexpr unsigned kFirst = 32, kCount = 224;

struct BakedGlyphs {
  int rows = 0;                        // atlas height: the rows the glyphs use, rounded up
  std::vector<Color8> pixels;          // kAtlasSize x rows, bottom row first
  std::vector<stbtt_bakedchar> chars;  // pixel boxes, rows counted from the top
};

BakedGlyphs BakeGlyphs(const std::vector<unsigned char>& data, int pixelHeight) {
  BakedGlyphs b;
  std::vector<unsigned char> coverage(kAtlasSize * kAtlasSize);
  b.chars.resize(kCount);
  // The baker gives the first row it left unused, or a negative count when the glyphs overflow.
  const int used = stbtt_BakeFontBitmap(data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0),
                                        static_cast<float>(pixelHeight), coverage.data(),
                                        kAtlasSize, kAtlasSize, kFirst, kCount, b.chars.data());
  b.rows = used > 0 ? std::min(kAtlasSize, (used + 3) / 4 * 4) : kAtlasSize;
  b.pixels.resize(static_cast<size_t>(kAtlasSize) * b.rows);
  // The baker writes rows top-down; textures here keep row 0 at the bottom.
  for (int y = 0; y < b.rows; ++y)
    for (int x = 0; x < kAtlasSize; ++x)
      b.pixels[static_cast<size_t>(b.rows - 1 - y) * kAtlasSize + x] =
          Color8{255, 255, 255, coverage[static_cast<size_t>(y) * kAtlasSize + x]};
  return b;
}
}  // namespace

struct Font::Info {
  stbtt_fontinfo face;
};

Font::~Font() = default;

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
  Baked& b = baked_[pixelHeight];
  BakedGlyphs glyphs = BakeGlyphs(*data_, pixelHeight);
  const int rows = glyphs.rows;
  b.atlas = PixelTexture(kAtlasSize, rows, "glyphs");
  b.atlas.SetFilterMode(FilterMode::Bilinear);
  b.atlas.SetPixels(glyphs.pixels);
  // Drawn only: the GPU layer frees these pixels once uploaded, and baking again gives them back.
  b.atlas.SetPixelSource([data = data_, pixelHeight, rows]() -> std::optional<std::vector<Color8>> {
    BakedGlyphs again = BakeGlyphs(*data, pixelHeight);
    if (again.rows != rows) return std::nullopt;
    return std::move(again.pixels);
  });
  const std::vector<stbtt_bakedchar>& chars = glyphs.chars;
  b.glyphs.resize(kCount);
  const float inv = 1.f / kAtlasSize, invRows = 1.f / rows;
  for (unsigned i = 0; i < kCount; ++i) {
    const stbtt_bakedchar& c = chars[i];
    GlyphQuad& g = b.glyphs[i];
    g.min = {c.xoff, -(c.yoff + (c.y1 - c.y0))};
    g.max = {c.xoff + (c.x1 - c.x0), -c.yoff};
    g.uvMin = {c.x0 * inv, 1 - c.y1 * invRows};
    g.uvMax = {c.x1 * inv, 1 - c.y0 * invRows};
    g.advance = c.xadvance;
  }
  return b;
}

int Font::DropUnusedAtlases() {
  const size_t before = baked_.size();
  std::erase_if(baked_, [](const auto& entry) { return !entry.second.used; });
  for (auto& [height, baked] : baked_) baked.used = false;
  return static_cast<int>(before - baked_.size());
}

const GlyphQuad& Font::Glyph(int pixelHeight, unsigned codePoint) {
  Baked& b = Bake(pixelHeight);
  if (codePoint < kFirst || codePoint >= kFirst + kCount) codePoint = '?';
  return b.glyphs[codePoint - kFirst];
}

const PixelTexture& Font::Atlas(int pixelHeight) {
  return Bake(pixelHeight).atlas;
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
