/*
 * Finds the orientation number in a JPEG's Exif segment and moves the pixels of a picture to match
 * it. FromExif answers 1 for whatever it cannot parse, and Oriented returns a plain copy for 1, so
 * broken metadata leaves a picture as stored. Neither function keeps state between calls.
 */
#include "platform/imaging/photo_orientation.h"

#include <cstring>

namespace engine::photo_orientation {

int FromExif(std::span<const uint8_t> app1) {
  constexpr uint8_t kExif[] = {'E', 'x', 'i', 'f', 0, 0};
  // Six bytes of prefix plus the eight-byte TIFF header, so the fixed reads up to u32(4) stay
  // inside the span.
  if (app1.size() < sizeof kExif + 8 || std::memcmp(app1.data(), kExif, sizeof kExif) != 0)
    return 1;
  const std::span<const uint8_t> tiff = app1.subspan(sizeof kExif);
  const bool little = tiff[0] == 'I' && tiff[1] == 'I';
  if (!little && !(tiff[0] == 'M' && tiff[1] == 'M')) return 1;
  const auto u16 = [&](size_t at) -> uint32_t {
    return little ? tiff[at] | tiff[at + 1] << 8 : tiff[at] << 8 | tiff[at + 1];
  };
  const auto u32 = [&](size_t at) -> uint32_t {
    return little ? u16(at) | u16(at + 2) << 16 : u16(at) << 16 | u16(at + 2);
  };
  if (u16(2) != 42) return 1;
  // The offset counts from the TIFF header, not from the segment's start.
  const size_t ifd = u32(4);
  if (ifd + 2 > tiff.size()) return 1;
  const uint32_t entries = u16(ifd);
  for (uint32_t i = 0; i < entries; ++i) {
    const size_t at = ifd + 2 + size_t{i} * 12;
    // The entry count comes from the file, so each 12-byte entry is checked before it is read.
    if (at + 12 > tiff.size()) return 1;
    // Tag 0x0112, type SHORT, one value, stored in the entry itself.
    if (u16(at) != 0x0112) continue;
    const uint32_t value = u16(at + 2) == 3 ? u16(at + 8) : 0;
    return value >= 1 && value <= 8 ? static_cast<int>(value) : 1;
  }
  return 1;
}

PixelTexture Oriented(const PixelTexture& picture, int orientation) {
  if (orientation < 2 || orientation > 8 || picture.empty()) return picture;
  const int w = picture.width(), h = picture.height();
  const bool quarter = orientation >= 5;  // 5 to 8 swap the sides
  const int ow = quarter ? h : w, oh = quarter ? w : h;
  PixelTexture out(ow, oh, picture.name());
  out.SetFilterMode(picture.filterMode());
  out.SetWrapMode(picture.wrapMode());
  // In the picture's own top-down coordinates: where the viewed pixel (x, y) comes from.
  const auto source = [&](int x, int y, int& sx, int& sy) {
    // For 6, a stored 4 x 3 picture becomes 3 x 4: viewed (2, 0) takes sx = 0, sy = 3 - 1 - 2 = 0,
    // so the stored top-left lands top-right, a clockwise quarter turn.
    switch (orientation) {
      case 2:
        sx = w - 1 - x, sy = y;
        break;
      case 3:
        sx = w - 1 - x, sy = h - 1 - y;
        break;
      case 4:
        sx = x, sy = h - 1 - y;
        break;
      case 5:
        sx = y, sy = x;
        break;
      case 6:
        sx = y, sy = h - 1 - x;
        break;
      case 7:
        sx = w - 1 - y, sy = h - 1 - x;
        break;
      default:
        sx = w - 1 - y, sy = x;
        break;  // 8
    }
  };
  const std::span<const uint8_t> from = picture.bytes();
  std::span<uint8_t> to = out.bytes();
  for (int y = 0; y < oh; ++y)
    for (int x = 0; x < ow; ++x) {
      int sx = 0, sy = 0;
      source(x, y, sx, sy);
      // Rows are stored bottom-up.
      const size_t s = (static_cast<size_t>(h - 1 - sy) * w + sx) * 4;
      const size_t d = (static_cast<size_t>(oh - 1 - y) * ow + x) * 4;
      std::memcpy(&to[d], &from[s], 4);
    }
  return out;
}

}  // namespace engine::photo_orientation
