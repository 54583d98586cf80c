// Small line-art fixtures drawn as text, one string a row, top row first (row 0 of the picture
// is the last string): '#' black outline, 'd' dark red outline (120, 40, 40), 'r' pure red
// (paintable), 'p' a pale outline pixel (grey 180, the light part of a soft edge), 'g' a mid
// grey (100), anything else white paper.
#pragma once

#include <string>
#include <vector>

#include "painter/scanline_fill.h"
#include "platform/core/color.h"

namespace painter_test {

struct AsciiPicture {
  int W = 0, H = 0;
  std::vector<engine::Color8> pixels;

  explicit AsciiPicture(const std::vector<std::string>& rows) {
    H = static_cast<int>(rows.size());
    W = static_cast<int>(rows[0].size());
    pixels.resize(W * H);
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) pixels[y * W + x] = Colour(rows[H - 1 - y][x]);
  }
  LineArt Art(float tolerance = 200) const { return {pixels.data(), W, H, tolerance}; }

  static engine::Color8 Colour(char c) {
    switch (c) {
      case '#':
        return {0, 0, 0};
      case 'd':
        return {120, 40, 40};
      case 'r':
        return {255, 0, 0};
      case 'p':
        return {180, 180, 180};
      case 'g':
        return {100, 100, 100};
      default:
        return {255, 255, 255};
    }
  }
};

}  // namespace painter_test
