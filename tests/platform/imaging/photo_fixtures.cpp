/*
 * Builds test input in memory: a painted picture, an Exif payload, and a compressor that can place
 * that payload ahead of the image data. Textures keep row 0 at the bottom while JPEG starts at the
 * top, so both the painting and the compressing code flip y. Nothing is shared between calls, and
 * the noise comes from a generator seeded on each call.
 */
#include "tests/platform/imaging/photo_fixtures.h"

#include <jpeglib.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <random>

namespace photo_fixtures {

engine::PixelTexture House(int width, int height, uint32_t seed) {
  engine::PixelTexture t(width, height, "house");
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> noise(-12, 12);
  auto in = [&](double x0, double y0, double x1, double y1, int x, int y) {
    return x > x0 * width && x < x1 * width && y > y0 * height && y < y1 * height;
  };
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Measured from the top, as one looks at a photo.
      const int top = height - 1 - y;
      // At height 240, red runs from 200 in the top row to 121 in the bottom one (239 * 80 / 240
      // is 79).
      int r = 200 - top * 80 / height, g = std::min(255, r + 30), b = 255 - top * 100 / height;
      const double fx = double(x) / width, fy = double(top) / height;
      if (in(0.3, 0.45, 0.7, 0.88, x, top)) r = g = b = 120;  // walls
      // The roof's half-width grows from 0 at its tip to 0.225 at 0.45, so it overhangs the walls
      // (half-width 0.2) slightly.
      if (fy > 0.2 && fy <= 0.45 && std::abs(fx - 0.5) < (fy - 0.2) * 0.9) {
        r = 90;
        g = b = 60;
      }
      if (in(0.45, 0.65, 0.55, 0.88, x, top)) r = g = b = 50;             // door
      if (in(0.35, 0.52, 0.42, 0.62, x, top)) r = 200, g = 220, b = 255;  // window
      // Without the clamp, blue of 255 plus noise would wrap round to nearly 0.
      auto c = [&](int v) { return static_cast<uint8_t>(std::clamp(v + noise(random), 0, 255)); };
      t.SetPixel(x, y, engine::Color8{c(r), c(g), c(b), 255});
    }
  return t;
}

std::vector<uint8_t> ExifWithOrientation(int orientation, bool littleEndian) {
  std::vector<uint8_t> out = {'E', 'x', 'i', 'f', 0, 0};
  // One byte at a time: GCC 12 misreads inserting a braced list here as out of bounds.
  const auto u16 = [&](uint32_t v) {
    out.push_back(static_cast<uint8_t>(littleEndian ? v : v >> 8));
    out.push_back(static_cast<uint8_t>(littleEndian ? v >> 8 : v));
  };
  const auto u32 = [&](uint32_t v) {
    u16(littleEndian ? v & 0xFFFF : v >> 16);
    u16(littleEndian ? v >> 16 : v & 0xFFFF);
  };
  const uint8_t order = littleEndian ? 'I' : 'M';
  out.push_back(order);
  out.push_back(order);
  u16(42);
  // The offset counts from the byte-order mark, not from the six-byte Exif prefix.
  u32(8);  // the first directory, right after the header
  u16(2);  // two entries: a resolution unit (ignored), then the orientation
  u16(0x0128), u16(3), u32(1), u16(2), u16(0);
  // A single short fills the first half of the four-byte value field in either byte order; the
  // zero pads the rest.
  u16(0x0112), u16(3), u32(1), u16(static_cast<uint32_t>(orientation)), u16(0);
  u32(0);  // no next directory
  return out;
}

std::vector<uint8_t> Jpeg(const engine::PixelTexture& picture, int quality, int exifOrientation) {
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr err{};
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_compress(&cinfo);
  // Null and zero make libjpeg allocate the buffer itself, growing it as needed.
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &out, &size);
  cinfo.image_width = static_cast<JDIMENSION>(picture.width());
  cinfo.image_height = static_cast<JDIMENSION>(picture.height());
  cinfo.input_components = 4;
  cinfo.in_color_space = JCS_EXT_RGBA;
  // The defaults depend on the input colour space, so that is set first.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  if (exifOrientation > 0) {
    const std::vector<uint8_t> exif = ExifWithOrientation(exifOrientation);
    // Markers must go in after the start and before the first scanline.
    jpeg_write_marker(&cinfo, JPEG_APP0 + 1, exif.data(), static_cast<unsigned>(exif.size()));
  }
  const auto bytes = picture.bytes();
  while (cinfo.next_scanline < cinfo.image_height) {
    const int y = picture.height() - 1 - static_cast<int>(cinfo.next_scanline);
    JSAMPROW row =
        const_cast<JSAMPROW>(bytes.data() + static_cast<size_t>(y) * picture.width() * 4);
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  // Finishing has set the final pointer and size; destroying the compressor leaves the buffer to
  // the caller, hence the copy and free.
  std::vector<uint8_t> result(out, out + size);
  std::free(out);
  return result;
}

void Write(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

}  // namespace photo_fixtures
