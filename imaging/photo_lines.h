// Line extraction: a difference of two Gaussian blurs of the smoothed greys marks every pixel
// that is darker than its surroundings, which is the dark side of each outline and the whole
// width of a thin dark stroke. Thresholding with hysteresis keeps faint stretches of an outline
// when they join a strong one, so outlines stay whole while faint texture alone is dropped.
#pragma once

#include "imaging/photo_grid.h"

namespace photo_page {

struct LineSettings {
  float blur = 1.5f;      // the inner blur's standard deviation, in working pixels
  float surround = 1.6f;  // the outer blur's deviation as a multiple of the inner one
  float strong = 0.05f;   // how much darker than its surroundings a pixel starts a line
  float weak = 0.025f;    // ... and how much darker it may be to continue one
};

// A copy of grey blurred by a Gaussian of deviation sigma (none when sigma < 0.3).
Plane GaussianBlur(const Plane& grey, float sigma);

// The line pixels of grey (1) on paper (0).
Mask ExtractLines(const Plane& grey, const LineSettings& settings);

}  // namespace photo_page
