// The working pictures of the photo's page: one value per pixel, row-major, row 0 at the bottom
// like a PixelTexture. Greys and stroke coverage are floats in 0..1; masks hold 1 for a line
// pixel and 0 for paper.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace photo_page {

template <typename T>
struct Grid {
  int width = 0;
  int height = 0;
  std::vector<T> v;

  Grid() = default;
  Grid(int w, int h, T value = T{})
      : width(w), height(h), v(static_cast<std::size_t>(w) * h, value) {}
  T& at(int x, int y) { return v[static_cast<std::size_t>(y) * width + x]; }
  T at(int x, int y) const { return v[static_cast<std::size_t>(y) * width + x]; }
  std::size_t size() const { return v.size(); }
};

using Plane = Grid<float>;
using Mask = Grid<uint8_t>;

}  // namespace photo_page
