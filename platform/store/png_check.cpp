// PngProblem: walks the chunks, checks each CRC, and inflates the image data into a small
// scratch buffer (the pixels are thrown away) so that damaged or cut-off data is found.
#include "platform/store/png_check.h"

#include <zlib.h>

#include <array>
#include <cstring>

namespace engine {
namespace {
uint32_t BigEndian(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}
constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
}  // namespace

std::string PngProblem(std::span<const uint8_t> bytes, PngLimits limits, bool inflateData) {
  if (bytes.size() < 8 || std::memcmp(bytes.data(), kSignature, 8) != 0) return "not a PNG";
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return "PNG: cannot check the image data";
  std::array<uint8_t, 1 << 16> scratch;
  std::string problem;
  bool header = false, data = false, dataDone = false, end = false;
  size_t at = 8;
  while (problem.empty() && !end) {
    if (bytes.size() - at < 12) {
      problem = "PNG: cut off before its end";
      break;
    }
    const uint32_t length = BigEndian(&bytes[at]);
    const uint8_t* type = &bytes[at + 4];
    if (length > bytes.size() - at - 12) {
      problem = "PNG: cut off inside a chunk";
      break;
    }
    const uint8_t* body = type + 4;
    const uint32_t crc = static_cast<uint32_t>(crc32(0L, type, length + 4));
    if (crc != BigEndian(body + length)) {
      problem = "PNG: a damaged chunk";
      break;
    }
    if (!header) {
      if (std::memcmp(type, "IHDR", 4) != 0 || length != 13) {
        problem = "PNG: no header first";
        break;
      }
      const uint32_t w = BigEndian(body), h = BigEndian(body + 4);
      if (w == 0 || h == 0 || w > limits.maxWidth || h > limits.maxHeight)
        problem = "PNG: " + std::to_string(w) + " x " + std::to_string(h) + " is out of limits";
      header = true;
    } else if (std::memcmp(type, "IDAT", 4) == 0 && !inflateData) {
      data = dataDone = true;
    } else if (std::memcmp(type, "IDAT", 4) == 0) {
      data = true;
      z.next_in = const_cast<uint8_t*>(body);
      z.avail_in = length;
      while (z.avail_in > 0 && !dataDone) {
        z.next_out = scratch.data();
        z.avail_out = scratch.size();
        const int rc = inflate(&z, Z_NO_FLUSH);
        if (rc == Z_STREAM_END)
          dataDone = true;
        else if (rc != Z_OK && rc != Z_BUF_ERROR) {
          problem = "PNG: damaged image data";
          break;
        } else if (rc == Z_BUF_ERROR && z.avail_out == scratch.size()) {
          break;  // no progress possible: needs the next chunk
        }
      }
    } else if (std::memcmp(type, "IEND", 4) == 0) {
      end = true;
    }
    at += size_t{length} + 12;
  }
  // Whatever inflate still holds comes out now, and its checksum is checked at the stream end.
  while (problem.empty() && data && !dataDone) {
    z.next_out = scratch.data();
    z.avail_out = scratch.size();
    const int rc = inflate(&z, Z_FINISH);
    if (rc == Z_STREAM_END)
      dataDone = true;
    else if (rc != Z_OK && rc != Z_BUF_ERROR)
      problem = "PNG: damaged image data";
    else if (z.avail_out == scratch.size())
      break;
  }
  inflateEnd(&z);
  if (!problem.empty()) return problem;
  if (!data) return "PNG: no image data";
  if (!dataDone) return "PNG: the image data is cut off";
  return {};
}

}  // namespace engine
