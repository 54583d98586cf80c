// A quick check that PNG bytes make a whole picture, without decoding its pixels: the
// signature, a header within the limits, every chunk whole with its checksum right, and the
// compressed image data complete and intact. Fast enough to run on every picture at start-up.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/store/png_codec.h"

namespace engine {

// Why the bytes are not a whole PNG; empty when they are. Without inflating, the compressed
// image is taken as its chunks' checksums vouch for it (about 50 times faster: a file whose
// every checksum holds is as its writer made it, unless made to deceive).
std::string PngProblem(std::span<const uint8_t> bytes, PngLimits limits = {},
                       bool inflateData = true);

}  // namespace engine
