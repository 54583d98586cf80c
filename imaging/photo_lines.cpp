// Separable Gaussian blurs (rows, then columns walked row by row), their difference, and the
// hysteresis: weak pixels are kept when 8-connected to a strong one.
#include "imaging/photo_lines.h"

#include <algorithm>
#include <cmath>

namespace photo_page {
namespace {

// The weights reach three sigma to each side, so sigma 1.5 gives radius 5 and 11 weights. Dividing
// by their sum keeps flat grey at its own level; otherwise two blurs of different sigma would
// differ even where there is no line. Sigma must not be zero.
std::vector<float> Kernel(float sigma) {
  const int radius = std::max(1, static_cast<int>(std::ceil(sigma * 3)));
  std::vector<float> k(2 * radius + 1);
  float sum = 0;
  for (int i = -radius; i <= radius; ++i)
    sum += k[i + radius] = std::exp(-0.5f * i * i / (sigma * sigma));
  for (float& w : k) w /= sum;
  return k;
}

}  // namespace

Plane GaussianBlur(const Plane& grey, float sigma) {
  if (sigma < 0.3f || grey.v.empty()) return grey;
  const std::vector<float> k = Kernel(sigma);
  const int r = static_cast<int>(k.size() / 2), w = grey.width, h = grey.height;
  // Rows: edges repeat their last pixel.
  Plane across(w, h);
  std::vector<float> padded(w + 2 * r);
  for (int y = 0; y < h; ++y) {
    const float* row = &grey.v[static_cast<size_t>(y) * w];
    // padded[x + r] holds row[x], so the window starting at padded[x] is centred on x and the sum
    // below needs no bounds checks.
    for (int i = 0; i < w + 2 * r; ++i) padded[i] = row[std::clamp(i - r, 0, w - 1)];
    float* out = &across.v[static_cast<size_t>(y) * w];
    for (int x = 0; x < w; ++x) {
      float s = 0;
      for (int i = 0; i <= 2 * r; ++i) s += k[i] * padded[x + i];
      out[x] = s;
    }
  }
  // Columns, a whole row of sums at a time.
  Plane blurred(w, h);
  for (int y = 0; y < h; ++y) {
    float* out = &blurred.v[static_cast<size_t>(y) * w];
    for (int i = -r; i <= r; ++i) {
      const float* src = &across.v[static_cast<size_t>(std::clamp(y + i, 0, h - 1)) * w];
      const float weight = k[i + r];
      // Adds to the zeros the new plane was filled with, one weighted source row per pass.
      for (int x = 0; x < w; ++x) out[x] += weight * src[x];
    }
  }
  return blurred;
}

Mask ExtractLines(const Plane& grey, const LineSettings& s) {
  const Plane inner = GaussianBlur(grey, s.blur);
  const Plane outer = GaussianBlur(grey, s.blur * s.surround);
  const int w = grey.width, h = grey.height;
  // 2: strong, 1: weak, 0: paper.
  Mask level(w, h);
  std::vector<int> stack;
  for (size_t i = 0; i < level.size(); ++i) {
    // Black is 0, so this is positive where a pixel is darker than its surroundings. With the
    // default thresholds, outer 0.80 and inner 0.77 give 0.03: weak, kept only if joined to a
    // strong pixel.
    const float darker = outer.v[i] - inner.v[i];
    level.v[i] = darker > s.strong ? 2 : darker > s.weak ? 1 : 0;
    if (level.v[i] == 2) stack.push_back(static_cast<int>(i));
  }
  Mask lines(w, h);
  for (int i : stack) lines.v[i] = 1;
  while (!stack.empty()) {
    const int i = stack.back();
    stack.pop_back();
    const int x = i % w, y = i / w;
    for (int ny = std::max(0, y - 1); ny <= std::min(h - 1, y + 1); ++ny)
      for (int nx = std::max(0, x - 1); nx <= std::min(w - 1, x + 1); ++nx) {
        const int n = ny * w + nx;
        // Marking a pixel as it is pushed means each enters the stack at most once, so the loop
        // ends.
        if (level.v[n] && !lines.v[n]) {
          lines.v[n] = 1;
          stack.push_back(n);
        }
      }
  }
  return lines;
}

}  // namespace photo_page
