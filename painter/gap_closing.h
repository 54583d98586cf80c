// Closing small breaks in a picture's outlines, so that the area lock and the fills treat a
// shape whose outline has a gap of a few pixels as closed. The outlines are closed
// morphologically (dilated, then eroded, by a square of half-size ceil(gap / 2)): a break up
// to `gap` pixels wide is bridged, while outlines elsewhere keep their shape. The result is a
// second copy of the line art for the fills; the picture on screen is not touched.
//
// Limits: a region narrower than about `gap` pixels between two outlines closes up too (it is
// then painted as part of no region); corners sharper than the square lose their tip.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/color.h"

namespace paint {

// Writes into `out` (resized to W x H) the line art with every gap up to `gap` pixels bridged
// by outline pixels (black). `threshold` is the outline test of outline_scan.h. A gap of 0,
// or art of another size than W x H, copies the art unchanged.
void CloseOutlineGaps(std::span<const engine::Color8> art, int W, int H, int threshold, int gap,
                      std::vector<engine::Color8>& out);

}  // namespace paint
