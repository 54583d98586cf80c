// Edge-preserving smoothing of the greys: a recursive domain-transform filter. Skin, fur and
// paper grain are flattened across distances of about `reach` pixels, while a change of grey
// larger than about `edge` stops the smoothing, so outlines stay where they are.
#pragma once

#include "imaging/photo_grid.h"

namespace photo_page {

// Smooths grey in place with `passes` rounds of one horizontal and one vertical sweep each way
// (three rounds remove the streaks a single round leaves). reach > 0, edge > 0.
void SmoothKeepingEdges(Plane& grey, float reach, float edge, int passes = 3);

}  // namespace photo_page
