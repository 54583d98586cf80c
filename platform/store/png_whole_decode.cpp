#include "platform/store/png_whole_decode.h"

#include <libdeflate.h>

#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace engine {
namespace {

uint32_t BigEndian(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr uint8_t kRgb = 2, kRgba = 6;

struct Chunks {
  uint32_t width = 0, height = 0;
  int channels = 0;
  // The image data chunks, in order.
  std::vector<std::span<const uint8_t>> data;
};

// The header and the image data of a whole file of the kind this path takes: every chunk's
// CRC right, up to the end chunk. False for anything else.
bool ReadChunks(std::span<const uint8_t> bytes, Chunks& out) {
  if (bytes.size() < 8 || std::memcmp(bytes.data(), kSignature, 8) != 0) return false;
  for (size_t at = 8;;) {
    if (bytes.size() - at < 12) return false;
    const uint32_t length = BigEndian(&bytes[at]);
    if (length > bytes.size() - at - 12) return false;
    const uint8_t* type = &bytes[at + 4];
    const uint8_t* body = type + 4;
    if (libdeflate_crc32(0, type, size_t{length} + 4) != BigEndian(body + length)) return false;
    const bool first = at == 8;
    at += size_t{length} + 12;
    if (first) {
      if (std::memcmp(type, "IHDR", 4) != 0 || length != 13) return false;
      out.width = BigEndian(body);
      out.height = BigEndian(body + 4);
      const uint8_t depth = body[8], colour = body[9];
      // Compression, filter method and interlacing: 0 is deflate, the five row filters, none.
      if (depth != 8 || (colour != kRgb && colour != kRgba) || body[10] || body[11] || body[12])
        return false;
      out.channels = colour == kRgba ? 4 : 3;
      if (out.width == 0 || out.height == 0 || out.width > uint32_t{PixelTexture::kMaxSide} ||
          out.height > uint32_t{PixelTexture::kMaxSide})
        return false;
    } else if (std::memcmp(type, "IDAT", 4) == 0) {
      out.data.emplace_back(body, length);
    } else if (std::memcmp(type, "IEND", 4) == 0) {
      return !out.data.empty();
    } else if (std::memcmp(type, "tRNS", 4) == 0 || !(type[0] & 0x20)) {
      // A transparent colour key needs libpng's conversion; an unknown critical chunk, its
      // verdict. (PLTE, the one known critical chunk left, is only a suggestion in RGB.)
      if (std::memcmp(type, "PLTE", 4) != 0) return false;
    }
  }
}

// One pixel's channels, widened so that sums do not overflow; a fourth lane unused for RGB.
// GCC's and Clang's vector types: SIMD on every target, without target-specific code.
using Lanes = int16_t __attribute__((vector_size(8)));

template <int kBpp>
Lanes Load(const uint8_t* p) {
  return Lanes{p[0], p[1], p[2], static_cast<int16_t>(kBpp == 4 ? p[3] : 0)};
}
template <int kBpp>
void Store(uint8_t* p, Lanes v) {
  for (int k = 0; k < kBpp; ++k) p[k] = static_cast<uint8_t>(v[k]);
}
Lanes Abs(Lanes v) {
  const Lanes sign = v >> 15;
  return (v ^ sign) - sign;
}

// Undoes one row's filter: `in` holds the filtered bytes, `out` gets the pixels and `above` is
// the row above, already undone (zeros above the first); n bytes each, none overlapping. Each
// pixel but in the Up filter depends on the one before it, so the pixel, not the byte, is the
// step. False for a filter that does not exist.
template <int kBpp>
bool Unfilter(uint8_t filter, const uint8_t* __restrict in, uint8_t* __restrict out,
              const uint8_t* __restrict above, size_t n) {
  const Lanes byte = {0xFF, 0xFF, 0xFF, 0xFF};
  switch (filter) {
    case 0:
      std::memcpy(out, in, n);
      return true;
    case 1: {
      Lanes a = {};
      for (size_t i = 0; i < n; i += kBpp) {
        a = (Load<kBpp>(in + i) + a) & byte;
        Store<kBpp>(out + i, a);
      }
      return true;
    }
    case 2:
      for (size_t i = 0; i < n; ++i) out[i] = static_cast<uint8_t>(in[i] + above[i]);
      return true;
    case 3: {
      Lanes a = {};
      for (size_t i = 0; i < n; i += kBpp) {
        a = (Load<kBpp>(in + i) + ((a + Load<kBpp>(above + i)) >> 1)) & byte;
        Store<kBpp>(out + i, a);
      }
      return true;
    }
    case 4: {
      Lanes a = {}, c = {};
      for (size_t i = 0; i < n; i += kBpp) {
        const Lanes b = Load<kBpp>(above + i);
        const Lanes pa = Abs(b - c), pb = Abs(a - c), pc = Abs(a + b - c - c);
        // Lanes compare to all ones or zero: the nearest of left, above and upper left.
        const Lanes takeA = (pa <= pb) & (pa <= pc);
        const Lanes takeB = ~takeA & (pb <= pc);
        const Lanes predicted = (takeA & a) | (takeB & b) | (~(takeA | takeB) & c);
        a = (Load<kBpp>(in + i) + predicted) & byte;
        Store<kBpp>(out + i, a);
        c = b;
      }
      return true;
    }
    default:
      return false;
  }
}

// The inflated rows (a filter byte, then the row) undone into the texture, the file's first
// row at the texture's top. RGBA rows are undone straight into the texture; RGB rows into a
// row of their own, then widened.
template <int kChannels>
bool UndoFilters(const uint8_t* inflated, uint32_t width, uint32_t height, PixelTexture& texture) {
  const size_t rowBytes = size_t{width} * kChannels;
  const size_t stride = size_t{width} * 4;
  std::vector<uint8_t> zeros(rowBytes, 0), rgb(kChannels == 3 ? 2 * rowBytes : 0);
  uint8_t* pixels = texture.bytes().data();
  const uint8_t* above = zeros.data();
  for (uint32_t y = 0; y < height; ++y) {
    const uint8_t* filtered = inflated + y * (rowBytes + 1);
    uint8_t* out = pixels + (height - 1 - y) * stride;
    if constexpr (kChannels == 4) {
      if (!Unfilter<4>(filtered[0], filtered + 1, out, above, rowBytes)) return false;
      above = out;
    } else {
      uint8_t* row = rgb.data() + (y % 2) * rowBytes;
      if (!Unfilter<3>(filtered[0], filtered + 1, row, above, rowBytes)) return false;
      for (uint32_t x = 0; x < width; ++x) {
        out[4 * x] = row[3 * x];
        out[4 * x + 1] = row[3 * x + 1];
        out[4 * x + 2] = row[3 * x + 2];
        out[4 * x + 3] = 255;
      }
      above = row;
    }
  }
  return true;
}

struct FreeDecompressor {
  void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

}  // namespace

std::optional<PixelTexture> DecodePngWhole(std::span<const uint8_t> bytes) {
  Chunks chunks;
  if (!ReadChunks(bytes, chunks)) return std::nullopt;
  try {
    // One image data chunk is inflated where it lies; several are joined first.
    std::vector<uint8_t> joined;
    std::span<const uint8_t> compressed = chunks.data.front();
    if (chunks.data.size() > 1) {
      for (std::span<const uint8_t> part : chunks.data)
        joined.insert(joined.end(), part.begin(), part.end());
      compressed = joined;
    }
    const size_t rowBytes = size_t{chunks.width} * chunks.channels;
    const size_t inflatedBytes = (rowBytes + 1) * chunks.height;
    // Every byte is written by the inflater before it is read: it needs no clearing first.
    std::unique_ptr<uint8_t[]> inflated(new uint8_t[inflatedBytes]);
    std::unique_ptr<libdeflate_decompressor, FreeDecompressor> inflater(
        libdeflate_alloc_decompressor());
    if (!inflater) return std::nullopt;
    size_t used = 0, made = 0;
    // The stream must fill the rows exactly and end the data: anything else is libpng's call.
    if (libdeflate_zlib_decompress_ex(inflater.get(), compressed.data(), compressed.size(),
                                      inflated.get(), inflatedBytes, &used,
                                      &made) != LIBDEFLATE_SUCCESS ||
        used != compressed.size() || made != inflatedBytes)
      return std::nullopt;
    joined = {};
    PixelTexture texture(static_cast<int>(chunks.width), static_cast<int>(chunks.height));
    const bool undone = chunks.channels == 4
                            ? UndoFilters<4>(inflated.get(), chunks.width, chunks.height, texture)
                            : UndoFilters<3>(inflated.get(), chunks.width, chunks.height, texture);
    if (!undone) return std::nullopt;
    return texture;
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

}  // namespace engine
