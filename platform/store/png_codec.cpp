// The PNG codec's libpng side: decoding every PNG, and encoding with libpng's writer; the
// painting writer is in painting_png_writer.cpp.
#include "platform/store/png_codec.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <new>
#include <utility>

#include "platform/store/painting_png_writer.h"
#include "platform/store/png_chunks.h"
#include "platform/store/png_header.h"
#include "platform/store/png_whole_decode.h"

namespace engine {
namespace {

// libpng reports errors by longjmp. Every function below that calls libpng after a setjmp keeps
// only plain data in its frame (the states are plain structs owned by the caller), so a jump
// never skips a destructor.
constexpr size_t kMessageSize = 200;

// libpng's last error, and its last warning, which often says why the error came.
struct Messages {
  char error[kMessageSize] = {};
  char warning[kMessageSize] = {};

  std::string Describe() const {
    std::string out = std::string("PNG: ") + (error[0] ? error : "decoder failed");
    if (warning[0]) out += std::string(" (") + warning + ")";
    return out;
  }
};

void OnError(png_structp png, png_const_charp message) {
  std::snprintf(static_cast<Messages*>(png_get_error_ptr(png))->error, kMessageSize, "%s", message);
  png_longjmp(png, 1);
}

void OnWarning(png_structp png, png_const_charp message) {
  std::snprintf(static_cast<Messages*>(png_get_error_ptr(png))->warning, kMessageSize, "%s",
                message);
}

uint32_t BigEndian32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

struct WriteState {
  png_structp png = nullptr;
  png_infop info = nullptr;
  std::vector<uint8_t>* out = nullptr;
  Messages messages;
};

void WriteBytes(png_structp png, png_bytep data, size_t length) {
  auto* state = static_cast<WriteState*>(png_get_io_ptr(png));
  bool failed = false;
  try {
    state->out->insert(state->out->end(), data, data + length);
  } catch (const std::bad_alloc&) {
    failed = true;
  }
  // Outside the handler: jumping out of a catch block would leave the exception half-handled.
  if (failed) png_error(png, "out of memory");
}

void FlushNothing(png_structp) {}

int FilterFlags(PngRowFilter filter) {
  switch (filter) {
    case PngRowFilter::None:
      return PNG_FILTER_NONE;
    case PngRowFilter::Sub:
      return PNG_FILTER_SUB;
    case PngRowFilter::Up:
      return PNG_FILTER_UP;
    case PngRowFilter::Average:
      return PNG_FILTER_AVG;
    case PngRowFilter::Paeth:
      return PNG_FILTER_PAETH;
    case PngRowFilter::Adaptive:
      return PNG_ALL_FILTERS;
  }
  return PNG_ALL_FILTERS;
}

bool WritePng(WriteState* s, png_bytepp rows, uint32_t width, uint32_t height,
              const PngOptions* options) {
  if (setjmp(png_jmpbuf(s->png))) return false;
  png_set_write_fn(s->png, s, WriteBytes, FlushNothing);
  png_set_IHDR(s->png, s->info, width, height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // libpng's defaults stay untouched unless asked for, so LibpngDefaults() is the real baseline.
  if (options->compressionLevel >= 0)
    png_set_compression_level(s->png,
                              options->compressionLevel > 9 ? 9 : options->compressionLevel);
  if (options->filter != PngRowFilter::Adaptive)
    png_set_filter(s->png, PNG_FILTER_TYPE_BASE, FilterFlags(options->filter));
  png_write_info(s->png, s->info);
  png_write_image(s->png, rows);
  png_write_end(s->png, nullptr);
  return true;
}

struct ReadState {
  png_structp png = nullptr;
  png_infop info = nullptr;
  const uint8_t* data = nullptr;
  size_t size = 0;
  size_t pos = 0;
  uint32_t width = 0;
  uint32_t height = 0;
  Messages messages;
};

void ReadBytes(png_structp png, png_bytep out, size_t length) {
  auto* s = static_cast<ReadState*>(png_get_io_ptr(png));
  if (length > s->size - s->pos) png_error(png, "truncated data");
  std::memcpy(out, s->data + s->pos, length);
  s->pos += length;
}

// Reads up to the first pixel row and sets the conversions to RGBA8; the user limits make
// libpng refuse an oversized header before anything is allocated for the pixels.
bool ReadHeader(ReadState* s, const PngLimits* limits) {
  if (setjmp(png_jmpbuf(s->png))) return false;
  png_set_read_fn(s->png, s, ReadBytes);
  png_set_user_limits(s->png, limits->maxWidth, limits->maxHeight);
  png_set_chunk_malloc_max(s->png, limits->maxChunkBytes);
  png_read_info(s->png, s->info);

  int colorType = png_get_color_type(s->png, s->info);
  int bitDepth = png_get_bit_depth(s->png, s->info);
  bool hasTransparency = png_get_valid(s->png, s->info, PNG_INFO_tRNS) != 0;
  if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(s->png);
  if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(s->png);
  if (hasTransparency) png_set_tRNS_to_alpha(s->png);
  if (bitDepth == 16) png_set_scale_16(s->png);
  if (!(colorType & PNG_COLOR_MASK_COLOR)) png_set_gray_to_rgb(s->png);
  if (!(colorType & PNG_COLOR_MASK_ALPHA) && !hasTransparency)
    png_set_filler(s->png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(s->png);
  png_read_update_info(s->png, s->info);

  s->width = png_get_image_width(s->png, s->info);
  s->height = png_get_image_height(s->png, s->info);
  if (png_get_rowbytes(s->png, s->info) != static_cast<size_t>(s->width) * 4)
    png_error(s->png, "unexpected row layout after conversion");
  return true;
}

// Reads every row and the chunks after them, so a file cut anywhere is refused.
bool ReadRows(ReadState* s, png_bytepp rows) {
  if (setjmp(png_jmpbuf(s->png))) return false;
  png_read_image(s->png, rows);
  png_read_end(s->png, nullptr);
  return true;
}

PngDecodeResult Failure(std::string message) {
  PngDecodeResult result;
  result.error = std::move(message);
  return result;
}

}  // namespace

std::vector<uint8_t> EncodePng(const PixelTexture& texture, PngOptions options) {
  std::vector<uint8_t> out;
  if (texture.empty()) return out;
  if (options.writer == PngWriter::Painting) {
    try {
      return WritePaintingPng(texture);
    } catch (const std::bad_alloc&) {
      return out;
    }
  }

  const uint32_t width = texture.width(), height = texture.height();
  const size_t stride = size_t{width} * 4;
  // libpng takes non-const row pointers but only reads them when writing.
  auto* base = const_cast<uint8_t*>(texture.bytes().data());
  std::vector<png_bytep> rows(height);
  for (uint32_t i = 0; i < height; ++i) rows[i] = base + (height - 1 - i) * stride;

  WriteState s;
  s.out = &out;
  s.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &s.messages, OnError, OnWarning);
  if (!s.png) return out;
  s.info = png_create_info_struct(s.png);
  bool ok = s.info && WritePng(&s, rows.data(), width, height, &options);
  png_destroy_write_struct(&s.png, &s.info);
  if (!ok) out.clear();
  return out;
}

PngDecodeResult DecodePng(std::span<const uint8_t> bytes, PngLimits limits) {
  CountPngDecode();
  if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) return Failure("not a PNG");
  // IHDR must come first; its size is checked here for a clear message, and again by libpng's
  // user limits, before any pixel memory is taken.
  if (bytes.size() >= 24 && std::memcmp(bytes.data() + 12, "IHDR", 4) == 0) {
    uint32_t width = BigEndian32(bytes.data() + 16), height = BigEndian32(bytes.data() + 20);
    if (std::string problem = PngSizeProblem(width, height, limits); !problem.empty())
      return Failure(std::move(problem));
    // The game's own kind of file takes the quick path; libpng has the last word on the rest.
    if (std::optional<PixelTexture> whole = DecodePngWhole(bytes)) {
      PngDecodeResult result;
      result.texture = std::move(whole);
      return result;
    }
  }

  ReadState s;
  s.data = bytes.data();
  s.size = bytes.size();
  s.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &s.messages, OnError, OnWarning);
  if (!s.png) return Failure("PNG: cannot create a decoder");
  s.info = png_create_info_struct(s.png);
  if (!s.info || !ReadHeader(&s, &limits)) {
    png_destroy_read_struct(&s.png, &s.info, nullptr);
    return Failure(s.messages.Describe());
  }

  PngDecodeResult result;
  std::vector<png_bytep> rows;
  std::string error;
  if (!PngSizeProblem(s.width, s.height, limits).empty() || s.width > PixelTexture::kMaxSide ||
      s.height > PixelTexture::kMaxSide) {
    error = "PNG: image larger than the limit";
  } else {
    try {
      result.texture.emplace(static_cast<int>(s.width), static_cast<int>(s.height));
      rows.resize(s.height);
    } catch (const std::bad_alloc&) {
      result.texture.reset();
      error = "PNG: out of memory";
    }
  }
  if (error.empty()) {
    uint8_t* base = result.texture->bytes().data();
    const size_t stride = size_t{s.width} * 4;
    for (uint32_t i = 0; i < s.height; ++i) rows[i] = base + (s.height - 1 - i) * stride;
    if (!ReadRows(&s, rows.data())) error = s.messages.Describe();
  }
  png_destroy_read_struct(&s.png, &s.info, nullptr);
  if (!error.empty()) return Failure(std::move(error));
  return result;
}

}  // namespace engine
