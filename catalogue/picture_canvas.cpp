#include "catalogue/picture_canvas.h"

#include <algorithm>
#include <cmath>

namespace picture_canvas {

Size SizeFor(double w, double h) {
  if (!std::isfinite(w) || !std::isfinite(h) || w <= 0 || h <= 0) w = h = 1;
  const double pixels = w * h;
  double scale = 1;
  if (pixels > kMaxPixels) scale = std::sqrt(kMaxPixels / pixels);
  if (pixels < kMinPixels) scale = std::sqrt(kMinPixels / pixels);
  scale = std::min(scale, kMaxSide / std::max(w, h));
  // Shrunk sizes round down and enlarged ones up, so the result lies within the range and
  // maps onto itself; the small slack absorbs the square root's rounding.
  constexpr double kSlack = 1e-6;
  auto side = [&](double v) {
    const double s = v * scale;
    const double whole = scale < 1 ? std::floor(s + kSlack) : std::ceil(s - kSlack);
    return static_cast<int>(std::clamp(whole, 1.0, static_cast<double>(kMaxSide)));
  };
  return {side(w), side(h)};
}

}  // namespace picture_canvas
