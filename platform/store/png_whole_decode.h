// The desktop decoder's quick path for the PNGs the game builds and stores: 8 bits per channel,
// RGB or RGBA, not interlaced. The image data is inflated in one piece by libdeflate (about 3.4
// times faster than zlib's streaming inflate on the game's own files) and the row filters are
// undone here, straight into the texture. Any other PNG, and any file it finds fault with, is
// left to libpng, which decodes or refuses it as before: this path never refuses anything.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "platform/core/pixel_texture.h"

namespace engine {

// The picture, or nothing when it is not of the kind above or not whole. The caller has checked
// the header's size against its limits.
std::optional<PixelTexture> DecodePngWhole(std::span<const uint8_t> bytes);

}  // namespace engine
