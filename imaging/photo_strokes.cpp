// Distances by the two-pass lower-envelope method: first each column's distance to its nearest
// feature (two sweeps walking whole rows), then along each row the lower envelope of the
// parabolas those distances make. Linear in the number of pixels.
#include "imaging/photo_strokes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace photo_page {
namespace {

constexpr float kFar = 1e12f;

// One row: out[x] = min over q of (x - q)^2 + f[q]. v holds the parabolas of the envelope, z
// the points where each takes over from the one before; computed in doubles, which hold the
// sums exactly.
void EnvelopeRow(const float* f, float* out, int n, std::vector<int>& v, std::vector<double>& z) {
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  const auto meet = [&](int p, int q) {
    return ((f[q] + static_cast<double>(q) * q) - (f[p] + static_cast<double>(p) * p)) /
           (2.0 * (q - p));
  };
  int k = 0;
  v[0] = 0;
  z[0] = -kInfinity, z[1] = kInfinity;
  for (int q = 1; q < n; ++q) {
    double s = meet(v[k], q);
    while (s <= z[k]) s = meet(v[--k], q);
    ++k;
    v[k] = q;
    z[k] = s;
    z[k + 1] = kInfinity;
  }
  k = 0;
  for (int x = 0; x < n; ++x) {
    while (z[k + 1] < x) ++k;
    const float d = static_cast<float>(x - v[k]);
    out[x] = std::min(kFar, d * d + f[v[k]]);
  }
}

}  // namespace

Grid<float> SquaredDistanceTo(const Mask& mask, uint8_t value) {
  const int w = mask.width, h = mask.height;
  Grid<float> column(w, h);
  // Distance along each column, in pixels: up from below, then down from above.
  std::vector<float> run(w, kFar);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) column.at(x, y) = run[x] = mask.at(x, y) == value ? 0 : run[x] + 1;
  std::fill(run.begin(), run.end(), kFar);
  for (int y = h - 1; y >= 0; --y)
    for (int x = 0; x < w; ++x) {
      run[x] = mask.at(x, y) == value ? 0 : run[x] + 1;
      column.at(x, y) = std::min(column.at(x, y), run[x]);
    }
  for (float& d : column.v) d = d >= kFar / 2 ? kFar : d * d;
  Grid<float> out(w, h);
  std::vector<int> v(w);
  std::vector<double> z(w + 1);
  for (int y = 0; y < h; ++y)
    EnvelopeRow(&column.v[static_cast<size_t>(y) * w], &out.v[static_cast<size_t>(y) * w], w, v, z);
  return out;
}

void CloseGaps(Mask& lines, float radius) {
  if (radius <= 0) return;
  const float r2 = radius * radius;
  const Grid<float> toLine = SquaredDistanceTo(lines, 1);
  for (size_t i = 0; i < lines.size(); ++i) lines.v[i] = toLine.v[i] <= r2;
  const Grid<float> toPaper = SquaredDistanceTo(lines, 0);
  for (size_t i = 0; i < lines.size(); ++i) lines.v[i] = lines.v[i] && toPaper.v[i] > r2;
}

Plane Thicken(Mask& lines, float radius) {
  radius = std::max(radius, 1.0f);
  const Grid<float> toLine = SquaredDistanceTo(lines, 1);
  Plane coverage(lines.width, lines.height);
  for (size_t i = 0; i < lines.size(); ++i) {
    const float d = std::sqrt(toLine.v[i]);
    coverage.v[i] = std::clamp(radius + 0.5f - d, 0.0f, 1.0f);
    lines.v[i] = d <= radius;
  }
  return coverage;
}

}  // namespace photo_page
