// What a PNG says about itself before any pixel is decoded (its size, from the header chunk),
// and a count of the decodes this process has made, so that tests and benchmarks can see what
// is decoded when. Both builds' decoders count through here.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/store/png_codec.h"

namespace engine {

struct PngSize {
  int width = 0;
  int height = 0;
};

// The bytes a header needs: the signature and the whole header chunk.
inline constexpr size_t kPngHeaderBytes = 33;

// The size in the header at the start of `bytes` (the first kPngHeaderBytes are enough), or
// nothing, with `error` saying why, when they do not start a PNG, the header is damaged, or
// the size is none or beyond the limits (or a texture's largest side).
std::optional<PngSize> ReadPngSize(std::span<const uint8_t> bytes, std::string& error,
                                   PngLimits limits = {});

// DecodePng calls made in this process so far, whether they succeeded or not.
uint64_t PngDecodeCount();
// Counts one: called by the decoder.
void CountPngDecode();

}  // namespace engine
