// Separable resampling: one pass along rows into floats, one along columns into bytes. Each
// output pixel's centre is mapped back into the picture; when shrinking, the filter widens by the
// shrink factor so that every source pixel counts (no aliasing of thin lines).
#include "platform/imaging/resample.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {
namespace {

// Catmull-Rom (Mitchell-Netravali with B = 0, C = 1/2), support 2: it passes through the
// picture's own pixels, so a one-pixel gap between two lines keeps its full light when enlarged.
float Mitchell(float x) {
  x = std::fabs(x);
  constexpr float B = 0, C = 0.5f;
  if (x < 1)
    return ((12 - 9 * B - 6 * C) * x * x * x + (-18 + 12 * B + 6 * C) * x * x + (6 - 2 * B)) / 6;
  if (x < 2)
    return ((-B - 6 * C) * x * x * x + (6 * B + 30 * C) * x * x + (-12 * B - 48 * C) * x +
            (8 * B + 24 * C)) /
           6;
  return 0;
}

// For each output position, the first source index and the normalised weights of its taps.
struct Taps {
  std::vector<int> first;
  std::vector<int> count;
  std::vector<float> weights;  // count[i] weights for output i, one after another
  std::vector<size_t> offset;
};

Taps MakeTaps(int source, int target) {
  Taps t;
  const float scale = static_cast<float>(target) / source;
  const float widen = std::max(1.f, 1 / scale);
  const float support = 2 * widen;
  for (int i = 0; i < target; ++i) {
    const float centre = (i + 0.5f) / scale - 0.5f;
    const int lo = static_cast<int>(std::floor(centre - support)) + 1;
    const int hi = static_cast<int>(std::ceil(centre + support)) - 1;
    t.first.push_back(lo);
    t.count.push_back(hi - lo + 1);
    t.offset.push_back(t.weights.size());
    float sum = 0;
    for (int k = lo; k <= hi; ++k) sum += Mitchell((k - centre) / widen);
    for (int k = lo; k <= hi; ++k)
      t.weights.push_back(sum != 0 ? Mitchell((k - centre) / widen) / sum : (k == lo));
  }
  return t;
}

uint8_t ToByte(float v) {
  return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

}  // namespace

Placement FitInside(int pictureWidth, int pictureHeight, int canvasWidth, int canvasHeight) {
  if (pictureWidth <= 0 || pictureHeight <= 0 || canvasWidth <= 0 || canvasHeight <= 0) return {};
  const double scale = std::min(static_cast<double>(canvasWidth) / pictureWidth,
                                static_cast<double>(canvasHeight) / pictureHeight);
  Placement p;
  p.width = std::clamp(static_cast<int>(std::lround(pictureWidth * scale)), 1, canvasWidth);
  p.height = std::clamp(static_cast<int>(std::lround(pictureHeight * scale)), 1, canvasHeight);
  p.x = (canvasWidth - p.width) / 2;
  p.y = (canvasHeight - p.height) / 2;
  return p;
}

void FlattenOnto(PixelTexture& picture, Color8 ground) {
  for (Color8& c : picture.pixels()) {
    const int a = c.a, rest = 255 - a;
    auto mix = [&](int v, int g) { return static_cast<uint8_t>((v * a + g * rest + 127) / 255); };
    c = {mix(c.r, ground.r), mix(c.g, ground.g), mix(c.b, ground.b), 255};
  }
  picture.Apply();
}

PixelTexture Resample(const PixelTexture& picture, int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  const int sw = picture.width(), sh = picture.height();
  if (sw == width && sh == height) return picture;
  PixelTexture out(width, height, picture.name());
  if (sw <= 0 || sh <= 0) return out;
  const std::span<const Color8> src = picture.pixels();

  // Rows first: sh rows of `width` RGB floats.
  const Taps across = MakeTaps(sw, width);
  std::vector<float> rows(static_cast<size_t>(sh) * width * 3);
  for (int y = 0; y < sh; ++y) {
    const Color8* in = src.data() + static_cast<size_t>(y) * sw;
    float* o = rows.data() + static_cast<size_t>(y) * width * 3;
    for (int x = 0; x < width; ++x) {
      const float* w = across.weights.data() + across.offset[x];
      float r = 0, g = 0, b = 0;
      for (int k = 0; k < across.count[x]; ++k) {
        const Color8 c = in[std::clamp(across.first[x] + k, 0, sw - 1)];
        r += w[k] * c.r, g += w[k] * c.g, b += w[k] * c.b;
      }
      o[3 * x] = r, o[3 * x + 1] = g, o[3 * x + 2] = b;
    }
  }
  // Then columns, a whole output row at a time so that reads run along memory.
  const Taps down = MakeTaps(sh, height);
  std::span<Color8> dst = out.pixels();
  std::vector<float> acc(static_cast<size_t>(width) * 3);
  for (int y = 0; y < height; ++y) {
    std::fill(acc.begin(), acc.end(), 0.f);
    const float* w = down.weights.data() + down.offset[y];
    for (int k = 0; k < down.count[y]; ++k) {
      const float* row =
          rows.data() + static_cast<size_t>(std::clamp(down.first[y] + k, 0, sh - 1)) * width * 3;
      for (int i = 0; i < width * 3; ++i) acc[i] += w[k] * row[i];
    }
    Color8* o = dst.data() + static_cast<size_t>(y) * width;
    for (int x = 0; x < width; ++x)
      o[x] = {ToByte(acc[3 * x]), ToByte(acc[3 * x + 1]), ToByte(acc[3 * x + 2]), 255};
  }
  out.Apply();
  return out;
}

void Place(const PixelTexture& picture, PixelTexture& canvas, int x, int y) {
  const std::span<const Color8> src = picture.pixels();
  std::span<Color8> dst = canvas.pixels();
  for (int row = 0; row < picture.height(); ++row) {
    const int cy = row + y;
    if (cy < 0 || cy >= canvas.height()) continue;
    const int from = std::max(0, -x), to = std::min(picture.width(), canvas.width() - x);
    if (from >= to) continue;
    std::copy(src.begin() + static_cast<size_t>(row) * picture.width() + from,
              src.begin() + static_cast<size_t>(row) * picture.width() + to,
              dst.begin() + static_cast<size_t>(cy) * canvas.width() + x + from);
  }
  canvas.Apply();
}

PixelTexture Cut(const PixelTexture& picture, Placement where) {
  const int x0 = std::clamp(where.x, 0, std::max(picture.width() - 1, 0));
  const int y0 = std::clamp(where.y, 0, std::max(picture.height() - 1, 0));
  const int w = std::clamp(where.width, 1, std::max(picture.width() - x0, 1));
  const int h = std::clamp(where.height, 1, std::max(picture.height() - y0, 1));
  if (picture.empty() || (x0 == 0 && y0 == 0 && w == picture.width() && h == picture.height()))
    return picture;
  PixelTexture part(w, h, picture.name());
  part.SetFilterMode(picture.filterMode());
  part.SetWrapMode(picture.wrapMode());
  const std::span<const Color8> src = picture.pixels();
  std::span<Color8> dst = part.pixels();
  for (int row = 0; row < h; ++row)
    std::copy_n(src.begin() + static_cast<ptrdiff_t>(row + y0) * picture.width() + x0, w,
                dst.begin() + static_cast<ptrdiff_t>(row) * w);
  return part;
}

}  // namespace engine
