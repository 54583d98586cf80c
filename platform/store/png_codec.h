// PNG encoding and decoding of PixelTextures through libpng.
// The PNG's first row is the picture's top row; a PixelTexture's row 0 is its bottom row, so
// both directions flip. Decoding converts every colour type and bit depth to RGBA8 and refuses
// (with a message, never a crash) data that is not a PNG, truncated data and images larger
// than the limits, which are checked on the header before any pixel memory is taken.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/core/pixel_texture.h"

namespace engine {

enum class PngRowFilter {
  None,  // no prediction: the fastest
  Sub,
  Up,
  Average,
  Paeth,
  Adaptive,  // libpng picks a filter per row (its default)
};

struct PngOptions {
  // zlib level 0..9, or -1 for libpng's default.
  int compressionLevel = 1;
  PngRowFilter filter = PngRowFilter::None;

  // Ours: level 1 without row filters. On a painted 1080 x 1920 picture (bench/png_bench.cpp)
  // this encodes about 5 times faster than libpng's defaults and decodes about twice as fast,
  // for a file some 10 to 25 % larger: leaving a picture must not stall a phone, and a few
  // hundred kilobytes more in the settings file cost nothing a child notices.
  static PngOptions Ours() { return {}; }
  static PngOptions LibpngDefaults() { return {-1, PngRowFilter::Adaptive}; }
};

struct PngLimits {
  uint32_t maxWidth = 8192;
  uint32_t maxHeight = 8192;
  // The largest ancillary chunk libpng may buffer (text, ICC profiles and the like).
  size_t maxChunkBytes = 8u << 20;
};

struct PngDecodeResult {
  std::optional<PixelTexture> texture;  // set on success
  std::string error;                    // set on failure

  bool ok() const { return texture.has_value(); }
};

// The PNG bytes of the texture (RGBA, 8 bits per channel), or an empty vector when the texture
// is empty (a PNG cannot be 0 pixels wide) or libpng fails.
std::vector<uint8_t> EncodePng(const PixelTexture& texture,
                               PngOptions options = PngOptions::Ours());

PngDecodeResult DecodePng(std::span<const uint8_t> bytes, PngLimits limits = {});

}  // namespace engine
