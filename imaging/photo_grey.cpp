// Greys of the photo at the working size. The box filter walks the photo's rows once, adding
// each row into the working row it falls in, so a 12-megapixel photo is read once, in order.
#include "imaging/photo_grey.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace photo_page {
namespace {

// Rec. 601 luma of a pixel laid over white, in 0..255 * 256.
inline uint32_t Luma256(engine::Color8 c) {
  const uint32_t luma = c.r * 77u + c.g * 150u + c.b * 29u;  // 0 .. 255 * 256
  return (luma * c.a + 255u * 256u * (255u - c.a)) / 255u;
}

Plane BoxDown(const engine::PixelTexture& photo, int width, int height) {
  const int pw = photo.width(), ph = photo.height();
  // The working column and row each photo column and row falls in.
  std::vector<int> column(pw);
  for (int x = 0; x < pw; ++x)
    column[x] = std::min(width - 1, static_cast<int>(static_cast<int64_t>(x) * width / pw));
  std::vector<uint64_t> sums(width);
  std::vector<uint32_t> counts(width);
  for (int x = 0; x < pw; ++x) ++counts[column[x]];
  Plane grey(width, height);
  const auto pixels = photo.pixels();
  int y = 0;
  for (int out = 0; out < height; ++out) {
    const int yEnd = static_cast<int>(static_cast<int64_t>(out + 1) * ph / height);
    std::fill(sums.begin(), sums.end(), 0);
    // At least one photo row per working row; the last working row takes what is left.
    const int end = out + 1 == height ? ph : std::min(ph, std::max(yEnd, y + 1));
    int rows = 0;
    for (; y < end; ++y, ++rows) {
      const engine::Color8* row = pixels.data() + static_cast<size_t>(y) * pw;
      for (int x = 0; x < pw; ++x) sums[column[x]] += Luma256(row[x]);
    }
    const double scale = 1.0 / (255.0 * 256.0 * std::max(rows, 1));
    for (int x = 0; x < width; ++x)
      grey.at(x, out) = static_cast<float>(sums[x] * scale / std::max(counts[x], 1u));
  }
  return grey;
}

Plane BilinearUp(const engine::PixelTexture& photo, int width, int height) {
  const int pw = photo.width(), ph = photo.height();
  Plane source(pw, ph);
  const auto pixels = photo.pixels();
  for (size_t i = 0; i < source.size(); ++i)
    source.v[i] = static_cast<float>(Luma256(pixels[i]) / (255.0 * 256.0));
  Plane grey(width, height);
  const float sx = static_cast<float>(pw) / width, sy = static_cast<float>(ph) / height;
  for (int y = 0; y < height; ++y) {
    const float fy = std::clamp((y + 0.5f) * sy - 0.5f, 0.0f, ph - 1.0f);
    const int y0 = static_cast<int>(fy), y1 = std::min(y0 + 1, ph - 1);
    const float ty = fy - y0;
    for (int x = 0; x < width; ++x) {
      const float fx = std::clamp((x + 0.5f) * sx - 0.5f, 0.0f, pw - 1.0f);
      const int x0 = static_cast<int>(fx), x1 = std::min(x0 + 1, pw - 1);
      const float tx = fx - x0;
      const float bottom = source.at(x0, y0) + (source.at(x1, y0) - source.at(x0, y0)) * tx;
      const float top = source.at(x0, y1) + (source.at(x1, y1) - source.at(x0, y1)) * tx;
      grey.at(x, y) = bottom + (top - bottom) * ty;
    }
  }
  return grey;
}

}  // namespace

Plane GreyAtSize(const engine::PixelTexture& photo, int width, int height) {
  if (photo.width() >= width && photo.height() >= height) return BoxDown(photo, width, height);
  return BilinearUp(photo, width, height);
}

float StretchContrast(Plane& grey, float maxGain) {
  if (grey.v.empty()) return 0;
  std::array<uint32_t, 256> histogram{};
  for (float g : grey.v) ++histogram[std::clamp(static_cast<int>(g * 255.0f + 0.5f), 0, 255)];
  const uint64_t cut = grey.size() / 100;
  int low = 0, high = 255;
  for (uint64_t seen = 0; low < 255 && (seen += histogram[low]) <= cut;) ++low;
  for (uint64_t seen = 0; high > 0 && (seen += histogram[high]) <= cut;) --high;
  const float spread = std::max(0, high - low) / 255.0f;
  const float gain = std::min(maxGain, 1.0f / std::max(spread, 1e-3f));
  // Stretched about the middle of the used range, so a fog keeps its mid grey.
  const float middle = (low + high) / 510.0f;
  for (float& g : grey.v) g = std::clamp(0.5f + (g - middle) * gain, 0.0f, 1.0f);
  return spread;
}

}  // namespace photo_page
