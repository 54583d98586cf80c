// The box filter behind ShrinkBy.
#include "platform/imaging/shrink.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace engine {

// Sums each block channel by channel, one output row at a time, so the input is read along its
// rows and sums holds the totals of a single output row. A 10 x 7 picture with factor 4 gives 2 x
// 1: columns 8 and 9 and rows 4 to 6 are left out.
PixelTexture ShrinkBy(const PixelTexture& picture, int factor) {
  if (factor <= 1 || picture.empty()) return picture;
  const int w = std::max(1, picture.width() / factor);
  const int h = std::max(1, picture.height() / factor);
  // A picture smaller than one block is averaged over what it has.
  const int bw = std::min(factor, picture.width()), bh = std::min(factor, picture.height());
  const std::span<const Color8> in = picture.pixels();
  std::vector<Color8> out(static_cast<size_t>(w) * h);
  std::vector<uint32_t> sums(static_cast<size_t>(w) * 4);
  for (int y = 0; y < h; ++y) {
    std::fill(sums.begin(), sums.end(), 0u);
    for (int dy = 0; dy < bh; ++dy) {
      // bh is below factor only when h is 1, and y is then 0, so block rows still start at
      // multiples of factor.
      const Color8* row = in.data() + static_cast<size_t>(y * bh + dy) * picture.width();
      for (int x = 0; x < w; ++x)
        for (int dx = 0; dx < bw; ++dx) {
          const Color8 c = row[x * bw + dx];
          uint32_t* s = &sums[static_cast<size_t>(x) * 4];
          s[0] += c.r, s[1] += c.g, s[2] += c.b, s[3] += c.a;
        }
    }
    const uint32_t n = static_cast<uint32_t>(bw * bh);
    for (int x = 0; x < w; ++x) {
      const uint32_t* s = &sums[static_cast<size_t>(x) * 4];
      // Integer division rounds down: a sum of 1019 over 4 pixels gives 254.
      out[static_cast<size_t>(y) * w + x] =
          Color8{static_cast<uint8_t>(s[0] / n), static_cast<uint8_t>(s[1] / n),
                 static_cast<uint8_t>(s[2] / n), static_cast<uint8_t>(s[3] / n)};
    }
  }
  PixelTexture small(w, h, picture.name());
  small.SetPixels(out);
  small.SetFilterMode(picture.filterMode());
  small.SetWrapMode(picture.wrapMode());
  return small;
}

}  // namespace engine
