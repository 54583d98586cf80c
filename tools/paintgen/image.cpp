// Image helpers and the PNG writer of the paint generator (see image.h).
#include "tools/paintgen/image.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace paintgen {

// Weights t below 0 or above 1 extrapolate, so callers clamp where they need to. Alpha is blended
// like the colours.
Rgba mix(const Rgba& a, const Rgba& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

Rgba scale(const Rgba& c, float k) {
  return {c.r * k, c.g * k, c.b * k, c.a};
}

// Any hue works, negative included: -30 wraps to 330, giving sector 5 and f = 0.5, so full s and v
// yield {1, 0, 0.5}.
Rgba hsv(float h, float s, float v) {
  h = wrapMod(h, 360.0f) / 60.0f;
  const int i = static_cast<int>(h);
  const float f = h - i, p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  switch (i) {
    case 0:
      return {v, t, p, 1};
    case 1:
      return {q, v, p, 1};
    case 2:
      return {p, v, t, 1};
    case 3:
      return {p, q, v, 1};
    case 4:
      return {t, p, v, 1};
    default:
      return {v, p, q, 1};
  }
}

// Takes 0xRRGGBB and ignores the top byte; the result is opaque.
Rgba hex(std::uint32_t rgb) {
  return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, 1};
}

// Widening w before multiplying keeps the pixel count from overflowing int.
Image::Image(int w, int h, Rgba fill)
    : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, fill) {}

// No bounds check: x and y must already lie inside the image.
Rgba& Image::at(int x, int y) {
  return pixels[static_cast<std::size_t>(y) * width + x];
}
const Rgba& Image::at(int x, int y) const {
  return pixels[static_cast<std::size_t>(y) * width + x];
}

Rgba Image::sampleWrapped(float x, float y) const {
  // Pixel centres sit at half coordinates, so x = 0.5 returns column 0 exactly, while x = 0 blends
  // the last column and column 0 equally.
  x = wrapMod(x - 0.5f, static_cast<float>(width));
  y = wrapMod(y - 0.5f, static_cast<float>(height));
  const int x0 = static_cast<int>(x) % width, y0 = static_cast<int>(y) % height;
  const int x1 = (x0 + 1) % width, y1 = (y0 + 1) % height;
  const float fx = x - std::floor(x), fy = y - std::floor(y);
  return mix(mix(at(x0, y0), at(x1, y0), fx), mix(at(x0, y1), at(x1, y1), fx), fy);
}

float wrapDelta(float a, float b, float period) {
  // fmod keeps the sign and stays within one period, so one correction is enough: from 250 to 6
  // with period 256, -244 becomes 12.
  float d = std::fmod(b - a, period);
  if (d > period / 2) d -= period;
  if (d < -period / 2) d += period;
  return d;
}

float wrapMod(float x, float period) {
  float m = std::fmod(x, period);
  if (m < 0) m += period;
  // A tiny negative m plus period can round to period itself, which would break the half-open
  // range that callers index with.
  return m >= period ? 0.0f : m;
}

std::uint64_t Rng::next() {
  // The state only steps by a constant, with unsigned wrap-around; the lines below scramble a copy
  // of it.
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

float Rng::uniform() {
  // The top 24 bits fit a float exactly, so the largest result is 1 - 2^-24 and never rounds up to
  // 1.
  return static_cast<float>(next() >> 40) * 0x1.0p-24f;
}

TileNoise::TileNoise(int cells, float period, std::uint64_t seed)
    : cells_(cells), period_(period), lattice_(static_cast<std::size_t>(cells) * cells) {
  // The lattice depends only on seed and cells, filled row by row.
  Rng rng(seed);
  for (float& v : lattice_) v = rng.uniform();
}

float TileNoise::at(float x, float y) const {
  const float gx = wrapMod(x, period_) / period_ * cells_;
  const float gy = wrapMod(y, period_) / period_ * cells_;
  // The remainder also catches gx rounding up to cells_. With 8 cells and period 256, x = 250
  // gives gx = 7.8125, so column 7 blends with column 0 and the noise tiles.
  const int x0 = static_cast<int>(gx) % cells_, y0 = static_cast<int>(gy) % cells_;
  const int x1 = (x0 + 1) % cells_, y1 = (y0 + 1) % cells_;
  // Flattens the blend at both ends, so no creases show along the lattice lines.
  auto smooth = [](float t) { return t * t * (3 - 2 * t); };
  const float fx = smooth(gx - std::floor(gx)), fy = smooth(gy - std::floor(gy));
  auto v = [&](int i, int j) { return lattice_[static_cast<std::size_t>(j) * cells_ + i]; };
  const float top = v(x0, y0) + (v(x1, y0) - v(x0, y0)) * fx;
  const float bottom = v(x0, y1) + (v(x1, y1) - v(x0, y1)) * fx;
  return top + (bottom - top) * fy;
}

namespace {

png_byte toByte(float v) {
  // Clamping comes first because colours may leave [0, 1], for instance after scale(); 0.5 becomes
  // 128.
  return static_cast<png_byte>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// The libpng part on its own: after a longjmp only the plain locals set before setjmp are used.
bool encode(FILE* file, const Image& image, png_byte* row) {
  // With null handlers libpng uses its own, which report an error by jumping back to the setjmp
  // below.
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  // Must precede the calls below, since any of them may jump here; png and info are not reassigned
  // afterwards, so both are still valid to destroy.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
               static_cast<png_uint_32>(image.height), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const Rgba& c = image.at(x, y);
      png_byte* p = row + static_cast<std::size_t>(x) * 4;
      p[0] = toByte(c.r);
      p[1] = toByte(c.g);
      p[2] = toByte(c.b);
      p[3] = toByte(c.a);
    }
    png_write_row(png, row);
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool writePng(const std::string& path, const Image& image, std::string& error) {
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
  if (!file) {
    error = "cannot open " + path + " for writing";
    return false;
  }
  // One row of four bytes per pixel, reused for each line. It is owned here, not in encode(), so
  // that a longjmp skips no destructor.
  std::vector<png_byte> row(static_cast<std::size_t>(image.width) * 4);
  if (!encode(file.get(), image, row.data())) {
    error = "libpng failed writing " + path;
    return false;
  }
  return true;
}

}  // namespace paintgen
