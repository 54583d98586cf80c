// PngProblem: walks the chunks (WalkPngChunks) and inflates the image data as it comes into a
// small scratch buffer (the pixels are thrown away), so that damaged or cut-off data is found.
#include "platform/store/png_check.h"

#include <zlib.h>

#include <array>

#include "platform/store/png_chunks.h"

namespace engine {

std::string PngProblem(std::span<const uint8_t> bytes, PngLimits limits, bool inflateData) {
  z_stream z{};
  if (inflateData && inflateInit(&z) != Z_OK) return "PNG: cannot check the image data";
  std::array<uint8_t, 1 << 16> scratch;
  bool dataDone = !inflateData;
  bool data = false;
  std::string problem = WalkPngChunks(
      bytes, limits,
      [&](std::span<const uint8_t> chunk) -> std::string {
        if (dataDone) return {};  // not inflating, or past the end of the stream
        z.next_in = const_cast<uint8_t*>(chunk.data());
        z.avail_in = static_cast<uInt>(chunk.size());
        while (z.avail_in > 0 && !dataDone) {
          z.next_out = scratch.data();
          z.avail_out = scratch.size();
          const int rc = inflate(&z, Z_NO_FLUSH);
          if (rc == Z_STREAM_END)
            dataDone = true;
          else if (rc != Z_OK && rc != Z_BUF_ERROR)
            return "PNG: damaged image data";
          else if (rc == Z_BUF_ERROR && z.avail_out == scratch.size())
            break;  // no progress possible: needs the next chunk
        }
        return {};
      },
      data);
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
  if (inflateData) inflateEnd(&z);
  if (!problem.empty()) return problem;
  if (!data) return "PNG: no image data";
  if (!dataDone) return "PNG: the image data is cut off";
  return {};
}

}  // namespace engine
