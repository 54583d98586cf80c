// PngProblem for the browser build, which has no zlib inflater: the same chunk walk
// (WalkPngChunks), with the image data gathered and inflated whole by stb_image's inflater (the
// one that decodes the page's pictures); the pixels are thrown away.
#include "platform/store/png_check.h"

#include <cstdlib>
#include <vector>

#include "platform/store/png_chunks.h"

#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb/stb_image.h>

namespace engine {

std::string PngProblem(std::span<const uint8_t> bytes, PngLimits limits, bool inflateData) {
  std::vector<uint8_t> compressed;
  bool data = false;
  const std::string problem = WalkPngChunks(
      bytes, limits,
      [&](std::span<const uint8_t> chunk) -> std::string {
        if (inflateData) compressed.insert(compressed.end(), chunk.begin(), chunk.end());
        return {};
      },
      data);
  if (!problem.empty()) return problem;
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
