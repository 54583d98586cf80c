/*
 * Reads a PNG's size from its first 33 bytes, testing signature, header layout, checksum and
 * dimensions in that order, and stops at the first failure with a message. The process-wide decode
 * counter is separate state that size reading never touches.
 */
#include "platform/store/png_header.h"

#include <atomic>
#include <cstring>

#include "platform/core/pixel_texture.h"
#include "platform/store/checksums.h"
#include "platform/store/png_chunks.h"

namespace engine {
namespace {
constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

uint32_t BigEndian(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

std::atomic<uint64_t> g_decodes{0};
}  // namespace

std::optional<PngSize> ReadPngSize(std::span<const uint8_t> bytes, std::string& error,
                                   PngLimits limits) {
  if (bytes.size() < 8 || std::memcmp(bytes.data(), kSignature, 8) != 0) {
    error = "not a PNG";
    return std::nullopt;
  }
  // The byte count is tested first, so the fixed offsets read from here on, up to byte 32, exist.
  if (bytes.size() < kPngHeaderBytes || BigEndian(&bytes[8]) != 13 ||
      std::memcmp(&bytes[12], "IHDR", 4) != 0) {
    error = "PNG: no header first";
    return std::nullopt;
  }
  // The CRC covers the chunk's type and data, 4 + 13 = 17 bytes from offset 12, and is stored
  // right after them at 29.
  if (Crc32(bytes.subspan(12, 17)) != BigEndian(&bytes[29])) {
    error = "PNG: a damaged header";
    return std::nullopt;
  }
  const uint32_t width = BigEndian(&bytes[16]), height = BigEndian(&bytes[20]);
  if (width == 0 || height == 0) {
    error = "PNG: an image of no pixels";
    return std::nullopt;
  }
  // The assignment also clears old text in `error`, leaving it empty on success.
  if (error = PngSizeProblem(width, height, limits); !error.empty()) return std::nullopt;
  if (width > uint32_t{PixelTexture::kMaxSide} || height > uint32_t{PixelTexture::kMaxSide}) {
    error = "PNG: image larger than the limit";
    return std::nullopt;
  }
  return PngSize{static_cast<int>(width), static_cast<int>(height)};
}

uint64_t PngDecodeCount() {
  return g_decodes.load(std::memory_order_relaxed);
}

void CountPngDecode() {
  // Relaxed order suffices: concurrent adds are not lost, and the count publishes no other data.
  g_decodes.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace engine
