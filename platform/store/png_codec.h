// PNG encoding and decoding of PixelTextures.
// The PNG's first row is the picture's top row; a PixelTexture's row 0 is its bottom row, so
// both directions flip. Encoding is done by our own writer for painted pictures (see EncodePng)
// or by libpng. Decoding goes through libpng, converts every colour type and bit depth to RGBA8
// and refuses (with a message, never a crash) data that is not a PNG, truncated data and images
// larger than the limits (each side, and the pixel count), which are checked on the header
// before any pixel memory is taken.
#pragma once

#include <cstdint>
#include <functional>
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

enum class PngWriter {
  Libpng,    // libpng's writer, with the zlib level and row filter of PngOptions
  Painting,  // ours, made for painted pictures; the level and filter do not apply
};

struct PngOptions {
  // libpng's writer only: zlib level 0..9, or -1 for libpng's default, and the row filter.
  int compressionLevel = -1;
  PngRowFilter filter = PngRowFilter::Adaptive;
  PngWriter writer = PngWriter::Libpng;

  // Ours: the painting writer. On painted pictures (bench/png_bench.cpp) it encodes in an eighth
  // to a sixth of the time libpng's defaults take, to a file 8 to 13 % smaller, which libpng
  // decodes in about a third of the time it takes for its own default file. Leaving a picture
  // must not stall a phone, and the picture is stored again every time it is left.
  static PngOptions Ours() { return {.writer = PngWriter::Painting}; }
  static PngOptions LibpngDefaults() { return {}; }
};

struct PngLimits {
  uint32_t maxWidth = 8192;
  uint32_t maxHeight = 8192;
  // The largest ancillary chunk libpng may buffer (text, ICC profiles and the like).
  size_t maxChunkBytes = 8u << 20;
  // The most pixels, width x height; 0: only the sides are limited.
  uint64_t maxPixels = 0;
};

struct PngDecodeResult {
  std::optional<PixelTexture> texture;  // set on success
  std::string error;                    // set on failure

  bool ok() const { return texture.has_value(); }
};

// The PNG bytes of the texture (RGBA, 8 bits per channel, not interlaced), or an empty vector
// when the texture is empty (a PNG cannot be 0 pixels wide) or encoding fails (out of memory).
//
// The painting writer leaves every row unfiltered and deflates the rows itself, with a match
// search that prefers, among matches of equal length, the same bytes 16 pixels back, then the
// row above, over the nearest earlier copy. Painted pictures are mostly flat colour, and a run
// of one colour copied from 1 or 4 bytes back (what a nearest-first search such as zlib's
// picks) inflates several times slower per byte than one copied from 64 bytes back or more.
std::vector<uint8_t> EncodePng(const PixelTexture& texture,
                               PngOptions options = PngOptions::Ours());

// Fills one row of a picture being encoded: row i counts from the top (the PNG's order); `row`
// takes width RGBA8 pixels.
using PngRowSource = std::function<void(uint32_t i, uint8_t* row)>;

// The painting writer's PNG of a width x height picture whose rows come from `rows`, asked for
// in order, top row first. The rows are deflated a band at a time, so a picture that is read
// in bands (a canvas read back from the GPU) never needs a whole copy in memory. Empty when the
// size is 0 or memory runs out.
std::vector<uint8_t> EncodePngRows(uint32_t width, uint32_t height, const PngRowSource& rows);

PngDecodeResult DecodePng(std::span<const uint8_t> bytes, PngLimits limits = {});

}  // namespace engine
