// CanvasReadback: the painted canvas read back from the GPU a band of rows at a time, for
// storing it without a whole second copy of the picture in memory. Rows are handed out top row
// first (a PNG's order); each band is read once, and the gallery's quarter-size thumbnail is
// made from the bands as they pass, the same pixels a shrink of the whole picture gives.
#pragma once

#include <cstdint>

#include "platform/core/pixel_texture.h"

namespace engine {
class RenderTarget;
}

class CanvasReadback {
public:
  // Rows per band: a multiple of the thumbnail's shrink factor, so bands shrink on their own.
  static constexpr int kBandRows = 64;

  // Reads `canvas` (width x height, its own size) into `band`, which is resized to a band.
  CanvasReadback(engine::RenderTarget& canvas, engine::PixelTexture& band, int width, int height,
                 int thumbnailShrink);

  // Writes row i counted from the top (width RGBA8 pixels) to `out`; rows are asked in order.
  void Row(uint32_t fromTop, uint8_t* out);
  // The thumbnail of every row handed out so far (all of them, once the picture is stored).
  engine::PixelTexture TakeThumbnail() { return std::move(thumbnail_); }

private:
  void ReadBandHolding(int row);  // row counted from the bottom

  engine::RenderTarget& canvas_;
  engine::PixelTexture& band_;
  int width_, height_, shrink_;
  int bandFirst_ = -1;  // bottom row of the band held, -1 for none
  engine::PixelTexture thumbnail_;
};
