/*
 * Checks a PNG's chunk structure in one forward pass over bytes in memory. WalkPngChunks tests a
 * chunk's bounds, then its CRC, and only then acts on its type, so onImageData sees only IDAT
 * bodies that passed both. PngSizeProblem is applied to the header before any image data is handed
 * on.
 */
#include "platform/store/png_chunks.h"

#include <cstring>

#include "platform/store/checksums.h"

namespace engine {
namespace {
uint32_t BigEndian(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}
constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
}  // namespace

std::string PngSizeProblem(uint32_t width, uint32_t height, const PngLimits& limits) {
  const std::string size = std::to_string(width) + " x " + std::to_string(height);
  if (width > limits.maxWidth || height > limits.maxHeight)
    return "PNG: " + size + " is larger than the limit of " + std::to_string(limits.maxWidth) +
           " x " + std::to_string(limits.maxHeight);
  // Widened before multiplying: 65536 x 65536 would wrap to 0 in 32 bits and pass. A maxPixels of
  // 0 turns this limit off.
  if (limits.maxPixels > 0 && uint64_t{width} * height > limits.maxPixels)
    return "PNG: " + size + " is more than the limit of " + std::to_string(limits.maxPixels) +
           " pixels";
  return {};
}

std::string WalkPngChunks(std::span<const uint8_t> bytes, const PngLimits& limits,
                          const std::function<std::string(std::span<const uint8_t>)>& onImageData,
                          bool& imageData) {
  imageData = false;
  if (bytes.size() < 8 || std::memcmp(bytes.data(), kSignature, 8) != 0) return "not a PNG";
  bool header = false;
  for (size_t at = 8;;) {
    // An empty chunk takes 12 bytes: length, type and CRC. The checks keep at within bytes, so the
    // subtraction cannot wrap.
    if (bytes.size() - at < 12) return "PNG: cut off before its end";
    const uint32_t length = BigEndian(&bytes[at]);
    const uint8_t* type = &bytes[at + 4];
    if (length > bytes.size() - at - 12) return "PNG: cut off inside a chunk";
    const uint8_t* body = type + 4;
    if (Crc32({type, size_t{length} + 4}) != BigEndian(body + length))
      return "PNG: a damaged chunk";
    if (!header) {
      if (std::memcmp(type, "IHDR", 4) != 0 || length != 13) return "PNG: no header first";
      const uint32_t w = BigEndian(body), h = BigEndian(body + 4);
      if (w == 0 || h == 0 || !PngSizeProblem(w, h, limits).empty())
        return "PNG: " + std::to_string(w) + " x " + std::to_string(h) + " is out of limits";
      header = true;
    } else if (std::memcmp(type, "IDAT", 4) == 0) {
      imageData = true;
      if (std::string problem = onImageData({body, length}); !problem.empty()) return problem;
    } else if (std::memcmp(type, "IEND", 4) == 0) {
      // The only successful exit; bytes after the end chunk are not looked at.
      return {};
    }
    // The 13-byte header, for instance, moves at from 8 to 33.
    at += size_t{length} + 12;
  }
}

}  // namespace engine
