// Small pictures made in code for the tests of photos: a "photo" of a grey house on a sky-to-
// grass gradient with camera-like noise, and writers of it as JPEG (libjpeg-turbo) and PNG.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/core/pixel_texture.h"

namespace photo_fixtures {

// The house: walls, a roof, a door and a window on a gradient, noise of +-12 on every channel.
engine::PixelTexture House(int width, int height, uint32_t seed = 7);
// The picture as a baseline JPEG of that quality (row 0 at the bottom, as every texture); with
// an Exif orientation (1 to 8), an Exif segment that holds it, as a camera writes.
std::vector<uint8_t> Jpeg(const engine::PixelTexture& picture, int quality = 90,
                          int exifOrientation = 0);
// An Exif segment's payload holding only that orientation, in Intel or Motorola byte order.
std::vector<uint8_t> ExifWithOrientation(int orientation, bool littleEndian = true);
// Writes bytes to a file, replacing it.
void Write(const std::filesystem::path& file, const std::vector<uint8_t>& bytes);

}  // namespace photo_fixtures
