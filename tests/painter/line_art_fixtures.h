// Line art from outside the project, made by code: each picture shows one way such art goes
// wrong on a 1080 x 1580 canvas (transparency, pale thin lines and narrow gaps at an odd number
// of spare rows, soft edges enlarged, a region joined to itself only through column 0).
#pragma once

#include <string>
#include <vector>

#include "platform/core/pixel_texture.h"

namespace fixtures {

inline constexpr int kCanvasW = 1080, kCanvasH = 1580;

struct Fixture {
  std::string name;             // file name without extension
  std::string extension;        // ".png" or ".svg"
  engine::PixelTexture pixels;  // the picture (for an SVG: what it draws, pixel for pixel)
  std::string svg;              // the SVG text, for ".svg"
  // The picture is shown at its own size (x0, y0 its whole-pixel place on the canvas), so
  // the reference regions come from `pixels`; otherwise it is enlarged and they come from the
  // captured art.
  bool exactSize = true;
  int x0 = 0, y0 = 0;
};

// A ring of black with soft edges on a transparent ground: transparent outside and inside.
Fixture TransparentRing();
// A pale 1-pixel line (luminance 180) splitting the picture, and two rooms joined by a
// 1-pixel passage; 3 spare rows on the canvas. As PNG or as SVG.
Fixture PaleLineAndGap(bool svg);
// Soft-edged rings drawn at half size, enlarged 2 times on the canvas.
Fixture SoftRingsHalfSize();
// A bar from column 1 to the right edge: above and below are joined only through column 0.
Fixture JoinedThroughColumnZero();

std::vector<Fixture> All();

// Writes the fixture's file into `folder` and returns its path.
std::string Write(const Fixture& f, const std::string& folder);

}  // namespace fixtures
