// The browser build's PNG codec: decoding through stb_image (no libpng in the page), encoding
// through the painting writer for every option (libpng's writer and its settings do not exist
// here). Limits and refusals as on the desktop: the header's size is checked before any pixel
// memory is taken, and bad data gives a message, never a crash.
#include "platform/store/png_codec.h"

#include <cstring>
#include <new>
#include <string>

#include "platform/store/painting_png_writer.h"
#include "platform/store/png_chunks.h"
#include "platform/store/png_header.h"

#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_ASSERT(x) ((void)0)
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace engine {
namespace {

uint32_t BigEndian32(const uint8_t* p) {
  return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | uint32_t{p[3]};
}

PngDecodeResult Failure(std::string message) {
  PngDecodeResult result;
  result.error = std::move(message);
  return result;
}

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

}  // namespace

std::vector<uint8_t> EncodePng(const PixelTexture& texture, PngOptions) {
  if (texture.empty()) return {};
  try {
    return WritePaintingPng(texture);
  } catch (const std::bad_alloc&) {
    return {};
  }
}

PngDecodeResult DecodePng(std::span<const uint8_t> bytes, PngLimits limits) {
  CountPngDecode();
  if (bytes.size() < 8 || std::memcmp(bytes.data(), kSignature, 8) != 0)
    return Failure("not a PNG");
  if (bytes.size() < 24 || std::memcmp(bytes.data() + 12, "IHDR", 4) != 0)
    return Failure("PNG: no image header");
  const uint32_t width = BigEndian32(bytes.data() + 16), height = BigEndian32(bytes.data() + 20);
  if (width == 0 || height == 0) return Failure("PNG: an image of no pixels");
  if (std::string problem = PngSizeProblem(width, height, limits); !problem.empty())
    return Failure(std::move(problem));
  if (width > uint32_t(PixelTexture::kMaxSide) || height > uint32_t(PixelTexture::kMaxSide))
    return Failure("PNG: image larger than the limit");
  if (bytes.size() > size_t(INT32_MAX)) return Failure("PNG: file too large");

  int w = 0, h = 0, channels = 0;
  stbi_uc* pixels =
      stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
  if (!pixels) return Failure(std::string("PNG: ") + stbi_failure_reason());
  PngDecodeResult result;
  if (uint32_t(w) != width || uint32_t(h) != height) {
    stbi_image_free(pixels);
    return Failure("PNG: the image does not match its header");
  }
  try {
    result.texture.emplace(w, h);
  } catch (const std::bad_alloc&) {
    stbi_image_free(pixels);
    return Failure("PNG: out of memory");
  }
  // The file's first row is the top; the texture's row 0 is the bottom.
  uint8_t* base = result.texture->bytes().data();
  const size_t stride = size_t(w) * 4;
  for (int row = 0; row < h; ++row)
    std::memcpy(base + size_t(h - 1 - row) * stride, pixels + size_t(row) * stride, stride);
  stbi_image_free(pixels);
  return result;
}

}  // namespace engine
