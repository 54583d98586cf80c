// Bridging the gaps an outline has where it faded: each open end of a line is joined to the
// nearest line ahead of it, within a reach, with a stroke of the lines' own width. Ends are
// found on the lines' one-pixel skeleton; "ahead" is within 60 degrees of the way the line was
// running, so a line is continued rather than bent back onto its neighbours.
#pragma once

#include "imaging/photo_grid.h"

namespace photo_page {

// The one-pixel-wide centre lines of the line mask (thinning that keeps every piece joined).
Mask Skeleton(const Mask& lines);

// Removes, in place, the branches of a skeleton that end in the open and are shorter than
// `length` pixels from their end to the junction they leave: they enclose nothing.
void PruneWhiskers(Mask& skeleton, int length);

// Joins each open end of the lines to the nearest line ahead of it within `reach` pixels, in
// place. Returns how many bridges were drawn.
int BridgeGaps(Mask& lines, float reach);

}  // namespace photo_page
