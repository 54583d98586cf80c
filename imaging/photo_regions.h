// Connected parts of a line mask: the line pieces (8-connected, as a stroke runs diagonally)
// and the paper regions between them (4-connected, as the bucket fill spreads), so a line that
// holds only by a corner still keeps two regions apart.
#pragma once

#include <cstdint>
#include <vector>

#include "imaging/photo_grid.h"

namespace photo_page {

struct Parts {
  Grid<int32_t> label;        // the part each pixel belongs to, or -1 for a pixel of the other kind
  std::vector<int64_t> area;  // pixels in each part
  std::vector<int> extent;    // each part's longer bounding-box side, in pixels
};

// The parts made of pixels whose mask value equals `value` (1: line pieces, 0: paper regions).
Parts FindParts(const Mask& mask, uint8_t value);

// Erases line pieces whose bounding box is shorter than minExtent on its longer side: specks a
// finger could not colour around. Returns how many were erased.
int RemoveSpecks(Mask& lines, int minExtent);

// Turns paper regions of fewer than minArea pixels into line: islands too small to colour.
void FillSmallIslands(Mask& lines, int64_t minArea);

// Paper regions of at least minArea pixels.
int CountRegions(const Mask& lines, int64_t minArea);

}  // namespace photo_page
