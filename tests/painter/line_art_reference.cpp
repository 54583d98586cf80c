/*
 * Turns art into a grid of luminances, floods its light pixels into numbered regions, and compares
 * a painted mask with one of them. The data goes one way: a Grey feeds the region search, the
 * labels give a pixel to tap, and the check takes the same Grey and labels with the mask. The
 * grids share the index y * width + x and their sizes are not compared, so all must come from one
 * canvas size.
 */
#include "tests/painter/line_art_reference.h"

#include <algorithm>
#include <deque>

namespace reference {

// Alpha 0 gives 255 whatever the stored colour, so transparent ground counts as paper. Black at
// alpha 128 gives 0 + 255 * (127 / 255) = 127.
float Luminance(engine::Color8 c) {
  const float a = c.a / 255.f;
  const float y = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
  return y * a + 255.f * (1 - a);
}

Grey FromTexture(const engine::PixelTexture& art) {
  return Placed(art, art.width(), art.height(), 0, 0);
}

Grey Placed(const engine::PixelTexture& art, int width, int height, int x0, int y0) {
  Grey g{width, height, std::vector<float>(static_cast<size_t>(width) * height, 255.f)};
  for (int y = 0; y < art.height(); ++y)
    for (int x = 0; x < art.width(); ++x) {
      const int cx = x + x0, cy = y + y0;
      // The offsets may be negative or the art larger than the canvas; what hangs over is dropped,
      // and pixels the art does not reach keep 255.
      if (cx < 0 || cy < 0 || cx >= width || cy >= height) continue;
      g.lum[static_cast<size_t>(cy) * width + cx] = Luminance(art.GetPixel(x, y));
    }
  return g;
}

Regions FindRegions(const Grey& art) {
  const int w = art.width, h = art.height;
  Regions r{std::vector<int>(static_cast<size_t>(w) * h, -1), {}};
  std::deque<int> todo;
  for (int start = 0; start < w * h; ++start) {
    if (r.label[start] >= 0 || art.lum[start] < kLight) continue;
    const int id = static_cast<int>(r.pixels.size());
    r.pixels.emplace_back();
    r.label[start] = id;
    todo.push_back(start);
    while (!todo.empty()) {
      const int i = todo.front();
      todo.pop_front();
      r.pixels[id].push_back(i);
      const int x = i % w, y = i / w;
      const int next[4][2] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
      for (auto [nx, ny] : next) {
        // Bounds are tested on x and y before the index is formed: x + 1 at the last column would
        // otherwise become column 0 of the next row and join regions across the edges.
        if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
        const int n = ny * w + nx;
        if (r.label[n] >= 0 || art.lum[n] < kLight) continue;
        // Labelled when queued, not when taken out, so a pixel with several labelled neighbours
        // enters the list once.
        r.label[n] = id;
        todo.push_back(n);
      }
    }
  }
  return r;
}

int InteriorPixel(const Grey& art, const Regions& regions, int region, int margin) {
  const int w = art.width, h = art.height;
  const std::vector<int>& px = regions.pixels[region];
  // From the middle of the region's scan order outwards, so the pick is not on an edge.
  for (size_t k = 0; k < px.size(); ++k) {
    const size_t m = px.size() / 2;
    // Steps alternate right and left of the middle: 5 pixels are tried in the order 2, 3, 1, 4, 0.
    const size_t j = k % 2 ? m + (k + 1) / 2 : m - k / 2;
    if (j >= px.size()) continue;
    const int i = px[j], x = i % w, y = i / w;
    bool inside = true;
    for (int dy = -margin; dy <= margin && inside; ++dy)
      for (int dx = -margin; dx <= margin && inside; ++dx) {
        const int nx = x + dx, ny = y + dy;
        inside = nx >= 0 && ny >= 0 && nx < w && ny < h && regions.label[ny * w + nx] == region;
      }
    if (inside) return i;
  }
  return -1;
}

FillCounts Check(const Grey& art, const Regions& regions, int region,
                 const std::vector<bool>& painted) {
  const int w = art.width, h = art.height;
  FillCounts c;
  int noted = 0;
  auto note = [&](const char* what, int x, int y) {
    if (noted++ < 4)
      c.firstFaults +=
          std::string(" ") + what + " (" + std::to_string(x) + "," + std::to_string(y) + ")";
  };
  // Distance (Chebyshev, capped) from the region, for paint that reaches onto outlines.
  auto nearRegion = [&](int x, int y) {
    for (int dy = -kReachOntoOutline; dy <= kReachOntoOutline; ++dy)
      for (int dx = -kReachOntoOutline; dx <= kReachOntoOutline; ++dx) {
        const int nx = x + dx, ny = y + dy;
        if (nx >= 0 && ny >= 0 && nx < w && ny < h && regions.label[ny * w + nx] == region)
          return true;
      }
    return false;
  };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int i = y * w + x;
      const bool mine = regions.label[i] == region;
      if (mine && !painted[i]) ++c.missing, note("missing", x, y);
      // Paint on a light pixel of another region leaks at any distance. On a darker pixel it is
      // allowed up to 3 pixels from the region, diagonals included; at 4 it leaks.
      if (!mine && painted[i] && (art.lum[i] >= kLight || !nearRegion(x, y)))
        ++c.leaked, note("leaked", x, y);
      if (!painted[i] && art.lum[i] >= kPale && art.lum[i] < kLight) {
        const bool touches = (x > 0 && painted[i - 1]) || (x + 1 < w && painted[i + 1]) ||
                             (y > 0 && painted[i - w]) || (y + 1 < h && painted[i + w]);
        if (touches) ++c.paleRims, note("pale", x, y);
      }
    }
  return c;
}

std::string FillCounts::text() const {
  return "missing " + std::to_string(missing) + ", leaked " + std::to_string(leaked) +
         ", pale rims " + std::to_string(paleRims) + firstFaults;
}

}  // namespace reference
