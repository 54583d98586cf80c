// The photo as greys at the working size: each working pixel is the mean of the photo's pixels
// under it (a box filter, one pass over the photo), or a bilinear sample when the photo is the
// smaller of the two. Transparent parts read as white paper.
#pragma once

#include "imaging/photo_grid.h"
#include "platform/core/pixel_texture.h"

namespace photo_page {

// The greys (0 black .. 1 white) of the whole photo scaled to width x height (both positive).
Plane GreyAtSize(const engine::PixelTexture& photo, int width, int height);

// Spreads the greys between their darkest and lightest percent over 0..1, by a gain of at most
// maxGain: a dim photo gets its outlines back, while fog stays faint (its lines are refused as
// too weak later). Returns the spread before stretching (lightest minus darkest percentile).
float StretchContrast(Plane& grey, float maxGain);

}  // namespace photo_page
