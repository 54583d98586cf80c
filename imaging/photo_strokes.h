// Shaping the lines with round pens: a closing (grow by a disc, then shrink by it) bridges the
// gaps an outline has where its two sides were nearly the same grey, and a final growth gives
// every stroke at least a minimum width with a soft, anti-aliased rim. Both rest on the exact
// Euclidean distance to the nearest line pixel.
#pragma once

#include "imaging/photo_grid.h"

namespace photo_page {

// The squared distance from each pixel to the nearest pixel with mask value `value`, in pixels
// squared (a large number when there is none).
Grid<float> SquaredDistanceTo(const Mask& mask, uint8_t value);

// Closes gaps of up to 2 * radius pixels between line ends in place.
void CloseGaps(Mask& lines, float radius);

// The stroke coverage (0 paper .. 1 line) of the lines grown by `radius` pixels, the rim
// blended over one pixel; lines marks where the coverage is at least a half. radius >= 1 so
// that lines touching only by a corner become 4-connected and hold the paint back.
Plane Thicken(Mask& lines, float radius);

}  // namespace photo_page
