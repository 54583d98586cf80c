// Line art from outside the project, made by code for a canvas of a given size: each picture
// shows one way such art goes wrong (transparency, pale thin lines and narrow gaps at an odd
// number of spare rows, soft edges enlarged, a region joined to itself only through column 0).
#pragma once

#include <string>
#include <vector>

#include "platform/core/pixel_texture.h"

namespace fixtures {

struct Canvas {
  int width = 1080, height = 1580;
};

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
Fixture TransparentRing(Canvas c);
// A pale 1-pixel line (luminance 180) splitting the picture, and two rooms joined by a
// 1-pixel passage; 3 spare rows on the canvas. As PNG or as SVG.
Fixture PaleLineAndGap(Canvas c, bool svg);
// Soft-edged rings drawn at half size, enlarged 2 times on the canvas.
Fixture SoftRingsHalfSize(Canvas c);
// A bar from column 1 to the right edge: above and below are joined only through column 0.
Fixture JoinedThroughColumnZero(Canvas c);

std::vector<Fixture> All(Canvas c);

// Writes the fixture's file into `folder` and returns its path.
std::string Write(const Fixture& f, const std::string& folder);

}  // namespace fixtures
