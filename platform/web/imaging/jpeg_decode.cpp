// The browser build's JPEG half of DecodeImage: none. The page decodes photos with the
// browser's own decoder (platform/web/services/picture_source.cpp), which reads every format
// the phone's camera writes, and hands the game their pixels.
#include "platform/imaging/jpeg_decode.h"

namespace engine::image_decode {

bool LooksLikeJpeg(std::span<const uint8_t> bytes) {
  return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

ImageDecodeResult DecodeJpeg(std::span<const uint8_t>, const ImageLimits&) {
  return {std::nullopt, "This build reads JPEG photos through the browser only."};
}

}  // namespace engine::image_decode
