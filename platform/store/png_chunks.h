// The chunk walk both builds' PNG checks share: the signature, then each chunk whole with its
// CRC right, the header first and within the limits, up to the end chunk. What is done with
// the image data (inflated as it comes, or gathered and inflated whole) is the caller's.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "platform/store/png_codec.h"

namespace engine {

// Calls onImageData with each image-data chunk's bytes, in order; a problem it returns ends
// the walk. The first problem found, or empty when the chunks are whole up to the end chunk
// (which may still hold no image data: imageData says whether any came).
std::string WalkPngChunks(std::span<const uint8_t> bytes, const PngLimits& limits,
                          const std::function<std::string(std::span<const uint8_t>)>& onImageData,
                          bool& imageData);

// Why a width x height image is refused under the limits (a side or the pixel count), or empty
// when it is within them. Both builds' decoders check the header with it.
std::string PngSizeProblem(uint32_t width, uint32_t height, const PngLimits& limits);

}  // namespace engine
