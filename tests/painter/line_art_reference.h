// An independent reference for what a tap on line art should paint, written without the
// painter's code: the art flattened on white, its light regions (4-connected pixels of
// luminance at least 200) and a check of a painted canvas against one region.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/color.h"
#include "platform/core/pixel_texture.h"

namespace reference {

inline constexpr float kLight = 200;  // a region's pixels
inline constexpr float kPale = 160;   // outline pixels a child would still see as paper
// How far past a region paint may reach onto the outline (the line darkens it again).
inline constexpr int kReachOntoOutline = 3;

// Rec. 601 luminance of a pixel composited on white with its alpha.
float Luminance(engine::Color8 c);

// Luminance of every pixel, row 0 at the bottom.
struct Grey {
  int width = 0, height = 0;
  std::vector<float> lum;
  float at(int x, int y) const { return lum[static_cast<size_t>(y) * width + x]; }
  bool light(int x, int y) const { return at(x, y) >= kLight; }
};
Grey FromTexture(const engine::PixelTexture& art);
// `art` placed on a white canvas of width x height with its bottom-left corner at (x0, y0).
Grey Placed(const engine::PixelTexture& art, int width, int height, int x0, int y0);

// The regions of light pixels: a label per pixel (-1 for none) and each region's pixels.
struct Regions {
  std::vector<int> label;
  std::vector<std::vector<int>> pixels;  // indices y * width + x
};
Regions FindRegions(const Grey& art);
// A pixel of the region at least `margin` pixels (Chebyshev) from its border, or -1.
int InteriorPixel(const Grey& art, const Regions& regions, int region, int margin);

struct FillCounts {
  int missing = 0;          // region pixels left unpainted
  int leaked = 0;           // painted light pixels of other regions, or paint far onto an outline
  int paleRims = 0;         // unpainted pale outline pixels touching the paint
  std::string firstFaults;  // where the first few are, for a failure's message
  bool clean() const { return missing == 0 && leaked == 0 && paleRims == 0; }
  std::string text() const;
};
// `painted` has one entry per pixel: true where the canvas took paint.
FillCounts Check(const Grey& art, const Regions& regions, int region,
                 const std::vector<bool>& painted);

}  // namespace reference
