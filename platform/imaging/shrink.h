// Shrinking a picture by a whole factor with a box filter: each output pixel is the mean of a
// factor x factor block. Used for the gallery's thumbnails.
#pragma once

#include "platform/core/pixel_texture.h"

namespace engine {

// The picture at 1/factor of its width and height (rounded down, at least 1 x 1); a factor of
// 1 or less, or an empty picture, gives a copy. Rows and columns past the last whole block go.
PixelTexture ShrinkBy(const PixelTexture& picture, int factor);

}  // namespace engine
