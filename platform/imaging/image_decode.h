// Decoding a picture file a grown-up hands the game (a photo, a drawing) into a PixelTexture,
// under limits that hold whatever the file claims: its size is read from its header before any
// pixel memory is taken, and a large-but-allowed JPEG is decoded at a reduced scale.
//
// Implemented: JPEG (libjpeg-turbo; baseline and progressive, greyscale and colour, CMYK as
// colour), PNG (the store's codec, every colour type). The browser build decodes with the
// browser itself (platform/web/services/picture_source.cpp) and here reads PNG only.
// Not implemented: EXIF orientation (a turned phone photo stays as its pixels are stored).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "platform/core/pixel_texture.h"

namespace engine {

struct ImageLimits {
  // The most bytes a file may have: a larger one is refused before it is read.
  uint64_t maxFileBytes = 64u << 20;
  // The most pixels a header may claim (a 64-megapixel camera's photo at most), and the
  // longest side; anything beyond is refused before decoding.
  uint64_t maxHeaderPixels = uint64_t{64} << 20;
  uint32_t maxSide = 16384;
  // The most pixels a decoded JPEG is given: beyond it, it is decoded at the largest of the
  // codec's scales (n / 8) that fits. A page is at most 1.4 megapixels (picture_canvas.h), so
  // 4 keep fine detail while a 12-megapixel photo costs 12 MB instead of 48 (it is decoded at
  // half its width and height, in a quarter of the time).
  uint64_t maxDecodedPixels = uint64_t{4} << 20;
  // A PNG has no reduced decode: it must fit this as it is.
  uint64_t maxPngPixels = uint64_t{16} << 20;
};

struct ImageDecodeResult {
  std::optional<PixelTexture> texture;  // row 0 at the bottom, opaque where the file was
  std::string error;                    // a sentence a parent can read, when there is no texture
  bool ok() const { return texture.has_value(); }
};

// The picture in `bytes`: refused, with a reason, when empty, not a JPEG or PNG, damaged or
// truncated, of no pixels, or beyond the limits.
ImageDecodeResult DecodeImage(std::span<const uint8_t> bytes, const ImageLimits& limits = {});
// The same for a file, which must be a regular file within maxFileBytes.
ImageDecodeResult DecodeImageFile(const std::filesystem::path& file,
                                  const ImageLimits& limits = {});

}  // namespace engine
