// The painting writer behind EncodePng's PngWriter::Painting (see png_codec.h for why it
// exists). Private to platform/store: callers use EncodePng.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/pixel_texture.h"

namespace engine {

// The PNG bytes of a non-empty texture: RGBA8, not interlaced, every row unfiltered. Throws
// std::bad_alloc when out of memory.
std::vector<uint8_t> WritePaintingPng(const PixelTexture& texture);

}  // namespace engine
