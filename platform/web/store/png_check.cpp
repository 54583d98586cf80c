// PngProblem for the browser build, which has no zlib: the same walk over the chunks with each
// CRC checked; the image data is gathered and inflated whole by stb_image's inflater (the one
// that decodes the page's pictures), and the pixels are thrown away.
#include "platform/store/png_check.h"

#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb/stb_image.h>

namespace engine {
namespace {
uint32_t BigEndian(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}
constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
}  // namespace

std::string PngProblem(std::span<const uint8_t> bytes, PngLimits limits, bool inflateData) {
  if (bytes.size() < 8 || std::memcmp(bytes.data(), kSignature, 8) != 0) return "not a PNG";
  std::vector<uint8_t> compressed;
  bool header = false, data = false, end = false;
  size_t at = 8;
  while (!end) {
    if (bytes.size() - at < 12) return "PNG: cut off before its end";
    const uint32_t length = BigEndian(&bytes[at]);
    const uint8_t* type = &bytes[at + 4];
    if (length > bytes.size() - at - 12) return "PNG: cut off inside a chunk";
    const uint8_t* body = type + 4;
    const uint32_t crc = static_cast<uint32_t>(crc32(0L, type, length + 4));
    if (crc != BigEndian(body + length)) return "PNG: a damaged chunk";
    if (!header) {
      if (std::memcmp(type, "IHDR", 4) != 0 || length != 13) return "PNG: no header first";
      const uint32_t w = BigEndian(body), h = BigEndian(body + 4);
      if (w == 0 || h == 0 || w > limits.maxWidth || h > limits.maxHeight)
        return "PNG: " + std::to_string(w) + " x " + std::to_string(h) + " is out of limits";
      header = true;
    } else if (std::memcmp(type, "IDAT", 4) == 0) {
      data = true;
      if (inflateData) compressed.insert(compressed.end(), body, body + length);
    } else if (std::memcmp(type, "IEND", 4) == 0) {
      end = true;
    }
    at += size_t{length} + 12;
  }
  if (!data) return "PNG: no image data";
  if (!inflateData) return {};
  int size = 0;
  char* out = stbi_zlib_decode_malloc(reinterpret_cast<const char*>(compressed.data()),
                                      static_cast<int>(compressed.size()), &size);
  if (!out) return "PNG: damaged image data";
  std::free(out);
  return {};
}

}  // namespace engine
