// The painting writer behind EncodePng's PngWriter::Painting (see png_codec.h for why it
// exists). Private to platform/store: callers use EncodePng.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/pixel_texture.h"
#include "platform/store/png_codec.h"

namespace engine {

// The PNG bytes of a non-empty texture: RGBA8, not interlaced, every row unfiltered. Throws
// std::bad_alloc when out of memory.
std::vector<uint8_t> WritePaintingPng(const PixelTexture& texture);
// The same from rows given in PNG order (see EncodePngRows); width and height not 0.
std::vector<uint8_t> WritePaintingPng(uint32_t width, uint32_t height, const PngRowSource& rows);

}  // namespace engine
