// A copy of the painting for the fridge: the canvas with the line art laid on top (each
// channel multiplied by the art's, so outlines stay crisp over any paint and white art leaves
// the paint as it is), opaque, at the canvas's full resolution; and its file name, the
// picture's name followed by the local date and time.
#pragma once

#include <ctime>
#include <string>

#include "platform/core/pixel_texture.h"

namespace paint {

// The composed copy; `art` of another size than `canvas` leaves the canvas as it is (opaque).
engine::PixelTexture ComposeFridgeCopy(const engine::PixelTexture& canvas,
                                       const engine::PixelTexture& art);

// "cat-20261225-124500" for the picture "cat" at that local time. A picture name too long for
// a copy's stem (engine::kPictureStemMaxBytes) is shortened; the time is always whole.
std::string FridgeCopyName(const std::string& picture, std::time_t when);

}  // namespace paint
