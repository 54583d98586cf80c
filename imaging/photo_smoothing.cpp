// The recursive domain-transform filter. The distance between two neighbours grows with the
// grey step between them (1 + reach / edge * |step|), and each sweep blends a pixel with the
// one before it by a^distance: across an edge the weight falls to almost nothing. The steps are
// taken once from the unsmoothed greys, as the filter requires. The vertical sweeps walk whole
// rows at a time so that memory is read in order.
#include "imaging/photo_smoothing.h"

#include <cmath>

namespace photo_page {
namespace {

// Raises a to each distance: the blending weights of one round.
void Weights(const Plane& distance, float a, Plane& weight) {
  const float logA = std::log(a);
  for (size_t i = 0; i < distance.size(); ++i) weight.v[i] = std::exp(distance.v[i] * logA);
}

void SweepRows(Plane& g, const Plane& w) {
  for (int y = 0; y < g.height; ++y) {
    float* row = &g.v[static_cast<size_t>(y) * g.width];
    const float* wr = &w.v[static_cast<size_t>(y) * g.width];
    for (int x = 1; x < g.width; ++x) row[x] += wr[x] * (row[x - 1] - row[x]);
    for (int x = g.width - 2; x >= 0; --x) row[x] += wr[x + 1] * (row[x + 1] - row[x]);
  }
}

void SweepColumns(Plane& g, const Plane& w) {
  const size_t width = g.width;
  for (int y = 1; y < g.height; ++y) {
    float* row = &g.v[y * width];
    const float* below = row - width;
    const float* wr = &w.v[y * width];
    for (size_t x = 0; x < width; ++x) row[x] += wr[x] * (below[x] - row[x]);
  }
  for (int y = g.height - 2; y >= 0; --y) {
    float* row = &g.v[y * width];
    const float* above = row + width;
    const float* wr = &w.v[(y + 1) * width];
    for (size_t x = 0; x < width; ++x) row[x] += wr[x] * (above[x] - row[x]);
  }
}

}  // namespace

void SmoothKeepingEdges(Plane& grey, float reach, float edge, int passes) {
  if (grey.v.empty() || passes < 1) return;
  const float ratio = reach / edge;
  // Distance from each pixel to its left neighbour and to the one below it.
  Plane dx(grey.width, grey.height, 1.0f), dy(grey.width, grey.height, 1.0f);
  for (int y = 0; y < grey.height; ++y)
    for (int x = 0; x < grey.width; ++x) {
      const float g = grey.at(x, y);
      if (x > 0) dx.at(x, y) = 1 + ratio * std::fabs(g - grey.at(x - 1, y));
      if (y > 0) dy.at(x, y) = 1 + ratio * std::fabs(g - grey.at(x, y - 1));
    }
  Plane weight(grey.width, grey.height);
  // Each round reaches less far, so that together they reach `reach`.
  const double total = std::sqrt(std::pow(4.0, passes) - 1);
  for (int i = 0; i < passes; ++i) {
    const double sigma = reach * std::sqrt(3.0) * std::pow(2.0, passes - i - 1) / total;
    const float a = static_cast<float>(std::exp(-std::sqrt(2.0) / sigma));
    Weights(dx, a, weight);
    SweepRows(grey, weight);
    Weights(dy, a, weight);
    SweepColumns(grey, weight);
  }
}

}  // namespace photo_page
