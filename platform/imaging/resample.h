// Putting a picture on a canvas pixel for pixel: the whole-pixel place where it fits, flattening
// its transparency onto a colour, and resampling it once to an exact size with a Catmull-Rom
// filter (sharp: it keeps each source pixel's value; on line art its slight ringing is clipped at
// black and white). Opaque RGB only:
// flatten first, so that transparent pixels lend no colour (no dark halo round soft edges).
#pragma once

#include "platform/core/color.h"
#include "platform/core/pixel_texture.h"

namespace engine {

// Where a picture sits when fitted inside a canvas: the largest whole-pixel size that keeps its
// aspect ratio (at least 1 x 1), centred, with the spare rows and columns split at a whole pixel
// (the odd one goes to the top and the right).
struct Placement {
  int x = 0, y = 0, width = 0, height = 0;
};
Placement FitInside(int pictureWidth, int pictureHeight, int canvasWidth, int canvasHeight);

// Composites every pixel over `ground` with its alpha; the result is opaque.
void FlattenOnto(PixelTexture& picture, Color8 ground);

// The picture resampled to width x height (each at least 1); a picture already of that size
// comes back unchanged. Alpha is ignored and comes out opaque.
PixelTexture Resample(const PixelTexture& picture, int width, int height);

// `picture` copied into `canvas` with its bottom-left corner at (x, y), clipped.
void Place(const PixelTexture& picture, PixelTexture& canvas, int x, int y);

// The part of `picture` at `where`, clipped to the picture (at least 1 x 1 when the picture
// has pixels); the whole picture when `where` covers it.
PixelTexture Cut(const PixelTexture& picture, Placement where);

}  // namespace engine
