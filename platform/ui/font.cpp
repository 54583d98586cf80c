#include "platform/ui/font.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

namespace engine {
namespace {
constexpr int kAtlasSize = 512;
constexpr unsigned kFirst = 32, kCount = 224;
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
  font->data_.assign(std::istreambuf_iterator<char>(in), {});
  font->info_ = std::make_unique<Info>();
  const int offset = stbtt_GetFontOffsetForIndex(font->data_.data(), 0);
  if (font->data_.empty() || offset < 0 ||
      !stbtt_InitFont(&font->info_->face, font->data_.data(), offset)) {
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
  std::vector<unsigned char> coverage(kAtlasSize * kAtlasSize);
  std::vector<stbtt_bakedchar> chars(kCount);
  stbtt_BakeFontBitmap(data_.data(), stbtt_GetFontOffsetForIndex(data_.data(), 0),
                       static_cast<float>(pixelHeight), coverage.data(), kAtlasSize, kAtlasSize,
                       kFirst, kCount, chars.data());
  // The baker writes rows top-down; textures here keep row 0 at the bottom.
  b.atlas = PixelTexture(kAtlasSize, kAtlasSize, "glyphs");
  b.atlas.SetFilterMode(FilterMode::Bilinear);
  for (int y = 0; y < kAtlasSize; ++y)
    for (int x = 0; x < kAtlasSize; ++x)
      b.atlas.SetPixel(x, kAtlasSize - 1 - y,
                       Color8{255, 255, 255, coverage[static_cast<size_t>(y) * kAtlasSize + x]});
  b.atlas.Apply();
  b.glyphs.resize(kCount);
  const float inv = 1.f / kAtlasSize;
  for (unsigned i = 0; i < kCount; ++i) {
    const stbtt_bakedchar& c = chars[i];
    GlyphQuad& g = b.glyphs[i];
    g.min = {c.xoff, -(c.yoff + (c.y1 - c.y0))};
    g.max = {c.xoff + (c.x1 - c.x0), -c.yoff};
    g.uvMin = {c.x0 * inv, 1 - c.y1 * inv};
    g.uvMax = {c.x1 * inv, 1 - c.y0 * inv};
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
