// A camera stores a photo as its sensor saw it and says in the file's Exif data how to turn it
// for viewing (the orientation tag, 1 to 8). These read that tag and turn the decoded pixels,
// so that a phone held upright gives an upright picture.
#pragma once

#include <cstdint>
#include <span>

#include "platform/core/pixel_texture.h"

namespace engine::photo_orientation {

// The orientation tag of an APP1 segment's payload ("Exif\0\0" then a TIFF header), 1 when the
// segment is not Exif, holds no tag or holds one out of range.
int FromExif(std::span<const uint8_t> app1);

// The picture as it is meant to be seen under that orientation (1: as it is; 2 to 8: mirrored
// and turned by quarter turns, as Exif defines them). Other values leave it as it is.
PixelTexture Oriented(const PixelTexture& picture, int orientation);

}  // namespace engine::photo_orientation
