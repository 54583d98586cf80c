// A transparent PNG through libpng (one bit per pixel, one transparent palette entry, so that
// decoding it costs little), and an MP3 cut after its first frame.
#include "tools/standin/standin.h"

#include <png.h>

#include <cstring>

namespace standin {
namespace {

// Reads the big-endian integers a PNG header uses: 00 00 02 00 gives 512. Each byte is widened to
// uint32_t before its shift, because a byte of 0x80 or more shifted by 24 would not fit a signed
// int.
uint32_t Big32(const uint8_t* p) {
  return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | uint32_t{p[3]};
}

// libpng hands the encoded file over in pieces, so each call appends to the vector registered as
// the io pointer in TransparentPng.
void Collect(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

bool TransparentPng(uint32_t width, uint32_t height, std::vector<uint8_t>& out) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // Both failed allocations end here: info stays null when png is null too.
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  // One bit per pixel, rounded up to whole bytes: a width of 10 takes 2. The zero bits select
  // palette entry 0, and the same row serves every line. It is constructed before setjmp, so an
  // error jump does not skip over its construction.
  std::vector<png_byte> row((width + 7) / 8, 0);
  // libpng reports an error in any later call by jumping back to this point, where setjmp then
  // returns nonzero.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &out, Collect, nullptr);
  png_set_IHDR(png, info, width, height, 1, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color white{255, 255, 255};
  png_set_PLTE(png, info, &white, 1);
  // Alpha 0 for palette entry 0, which makes the white invisible.
  png_byte clear = 0;
  png_set_tRNS(png, info, &clear, 1, nullptr);
  png_set_compression_level(png, 9);
  png_set_filter(png, 0, PNG_FILTER_NONE);
  png_write_info(png, info);
  for (uint32_t y = 0; y < height; ++y) png_write_row(png, row.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

// The length of the MP3 frame whose header starts the bytes (layer III), 0 when it is none.
size_t Mp3FrameBytes(const uint8_t* h) {
  // Needs at least three readable bytes: eleven set sync bits, then layer bits 01 for layer III. A
  // file opening with an ID3 tag fails here.
  if (h[0] != 0xff || (h[1] & 0xe0) != 0xe0 || ((h[1] >> 1) & 3) != 1) return 0;
  const int version = (h[1] >> 3) & 3;  // 3: MPEG 1, 2: MPEG 2, 0: MPEG 2.5
  const int bitrate = h[2] >> 4, rate = (h[2] >> 2) & 3;
  // Refuses the reserved version and rate, free-format and the invalid bitrate 15, which also
  // keeps the table indexes below in range.
  if (version == 1 || bitrate == 0 || bitrate == 15 || rate == 3) return 0;
  static constexpr int kMpeg1[] = {0,   32,  40,  48,  56,  64,  80, 96,
                                   112, 128, 160, 192, 224, 256, 320};
  static constexpr int kMpeg2[] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
  static constexpr int kRates[] = {44100, 48000, 32000};
  const int hz = kRates[rate] / (version == 3 ? 1 : version == 2 ? 2 : 4);
  const int kbps = version == 3 ? kMpeg1[bitrate] : kMpeg2[bitrate];
  // Bytes FF FB 90 mean MPEG 1, 128 kbps, 44100 Hz, no padding: 144 * 128 * 1000 / 44100 gives 417
  // bytes. The lowest bit of the sum is the padding byte.
  return static_cast<size_t>((version == 3 ? 144 : 72) * kbps * 1000 / hz + ((h[2] >> 1) & 1));
}

}  // namespace

bool Make(const std::vector<uint8_t>& file, std::vector<uint8_t>& out, std::string& error) {
  static constexpr uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  out.clear();
  // Width and height end at byte 24: signature 8, chunk length 4, "IHDR" 4, then 4 each.
  if (file.size() >= 24 && std::memcmp(file.data(), kPng, 8) == 0 &&
      std::memcmp(file.data() + 12, "IHDR", 4) == 0) {
    const uint32_t width = Big32(file.data() + 16), height = Big32(file.data() + 20);
    if (width == 0 || height == 0 || width > 16384 || height > 16384 ||
        !TransparentPng(width, height, out)) {
      error = "the PNG's size cannot be copied";
      return false;
    }
    return true;
  }
  // The header check reads past the first byte, so shorter files count as having no frame.
  const size_t frame = file.size() >= 4 ? Mp3FrameBytes(file.data()) : 0;
  if (frame == 0 || frame > file.size() ||
      (memmem(file.data(), frame, "Info", 4) == nullptr &&
       memmem(file.data(), frame, "Xing", 4) == nullptr)) {
    error = "neither a PNG nor an MP3 that opens with an Info frame";
    return false;
  }
  out.assign(file.begin(), file.begin() + static_cast<long>(frame));
  return true;
}

}  // namespace standin
