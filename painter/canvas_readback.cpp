#include "painter/canvas_readback.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "platform/gfx/graphics.h"
#include "platform/gfx/render_target.h"
#include "platform/imaging/shrink.h"

CanvasReadback::CanvasReadback(engine::RenderTarget& canvas, engine::PixelTexture& band, int width,
                               int height, int thumbnailShrink)
    : canvas_(canvas),
      band_(band),
      width_(width),
      height_(height),
      shrink_(std::max(1, thumbnailShrink)),
      thumbnail_(std::max(1, width / shrink_), std::max(1, height / shrink_), band.name()) {
  thumbnail_.SetFilterMode(band.filterMode());
  thumbnail_.SetWrapMode(band.wrapMode());
}

void CanvasReadback::Row(uint32_t fromTop, uint8_t* out) {
  const int row = height_ - 1 - static_cast<int>(fromTop);
  if (row < 0 || row >= height_) return;
  if (bandFirst_ < 0 || row < bandFirst_ || row >= bandFirst_ + band_.height())
    ReadBandHolding(row);
  const std::span<const uint8_t> bytes = std::as_const(band_).bytes();
  const size_t stride = static_cast<size_t>(width_) * 4;
  std::memcpy(out, bytes.data() + static_cast<size_t>(row - bandFirst_) * stride, stride);
}

void CanvasReadback::ReadBandHolding(int row) {
  // Bands start at multiples of kBandRows from the bottom, so only the top one is shorter.
  bandFirst_ = row / kBandRows * kBandRows;
  const int rows = std::min(kBandRows, height_ - bandFirst_);
  band_.Reinitialize(width_, rows);
  engine::RenderTarget::SetActive(&canvas_);
  engine::Graphics::ReadPixels({0, bandFirst_, width_, rows}, band_, 0, 0);
  engine::RenderTarget::SetActive(nullptr);

  // The band's share of the thumbnail. A whole-picture shrink drops the rows past the last
  // whole block; a short top band holds only such rows. A picture of one band is shrunk whole.
  if (rows < shrink_ && height_ > rows) return;
  const engine::PixelTexture small = engine::ShrinkBy(band_, shrink_);
  const int firstOut = bandFirst_ / shrink_;
  const std::span<const engine::Color8> from = small.pixels();
  const std::span<engine::Color8> to = thumbnail_.pixels();
  const size_t w = static_cast<size_t>(thumbnail_.width());
  for (int y = 0; y < small.height() && firstOut + y < thumbnail_.height(); ++y)
    std::copy_n(from.begin() + static_cast<ptrdiff_t>(y * w), w,
                to.begin() + static_cast<ptrdiff_t>((firstOut + y) * w));
}
