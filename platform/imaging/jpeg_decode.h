// The JPEG half of DecodeImage (image_decode.h): the desktop's goes through libjpeg-turbo, the
// browser build's refuses (the page decodes photos with the browser itself). Private to the
// imaging library.
#pragma once

#include <span>

#include "platform/imaging/image_decode.h"

namespace engine::image_decode {

// Whether the bytes start as a JPEG does (the start-of-image marker, then another marker).
bool LooksLikeJpeg(std::span<const uint8_t> bytes);
ImageDecodeResult DecodeJpeg(std::span<const uint8_t> bytes, const ImageLimits& limits);

// The messages both decoders give, so that a parent reads the same sentence for the same fault.
std::string TooLarge(uint64_t width, uint64_t height, const ImageLimits& limits);
inline constexpr const char* kNoPixels = "The picture has no pixels.";
std::string Damaged(const std::string& why);

}  // namespace engine::image_decode
