// Closing small breaks in a picture's outlines, so that the area lock and the fills treat a
// shape whose outline has a gap of a few pixels as closed. The test is a disc `gap` + 1 pixels
// across, the same at every angle and for lines of any width: the places the disc can roll
// without touching an outline are found, and where two of them meet only through a passage
// the disc cannot pass (a break in a line up to `gap` pixels wide, measured along the line),
// that passage is closed with outline pixels. Everything else keeps its shape: corners keep
// their tips and a region thinner than the disc keeps its paper. The result is a second copy
// of the line art for the fills; the picture on screen is not touched.
//
// Limits: a region with a neck narrower than the disc is split there (each side fills alone);
// a shape too small to hold the disc cannot tell its break from its inside, so a break in it
// stays open.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/color.h"

namespace paint {

// Writes into `out` (resized to W x H) the line art with every gap up to `gap` pixels bridged
// by outline pixels (black). `threshold` is the outline test of outline_scan.h. A gap of 0,
// or art of another size than W x H, copies the art unchanged; a gap over 64 counts as 64.
void CloseOutlineGaps(std::span<const engine::Color8> art, int W, int H, int threshold, int gap,
                      std::vector<engine::Color8>& out);

}  // namespace paint
