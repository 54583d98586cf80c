// A floating-point RGBA image with wrap-around helpers, and its PNG writer. Every texture the
// generator makes tiles: anything drawn near an edge continues on the opposite edge.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace paintgen {

struct Rgba {
  float r = 0, g = 0, b = 0, a = 1;
};

Rgba mix(const Rgba& a, const Rgba& b, float t);
Rgba scale(const Rgba& c, float k);  // colour times k, alpha unchanged
Rgba hsv(float hueDegrees, float s, float v);
Rgba hex(std::uint32_t rgb);

struct Image {
  int width, height;
  std::vector<Rgba> pixels;  // row-major, row 0 at the top as in a PNG

  Image(int w, int h, Rgba fill = {});
  Rgba& at(int x, int y);
  const Rgba& at(int x, int y) const;
  // Bilinear sample at pixel coordinates, wrapping at the edges.
  Rgba sampleWrapped(float x, float y) const;
};

// Shortest signed offset from a to b on a circle of length `period` (the torus distance).
float wrapDelta(float a, float b, float period);
// Positive remainder: x mod period in [0, period).
float wrapMod(float x, float period);

// SplitMix64: the same numbers on every platform and compiler.
class Rng {
public:
  explicit Rng(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next();
  float uniform();  // [0, 1)
  float range(float lo, float hi) { return lo + (hi - lo) * uniform(); }

private:
  std::uint64_t state_;
};

// Value noise that repeats every `period` pixels in x and y; `cells` lattice cells per period.
class TileNoise {
public:
  TileNoise(int cells, float period, std::uint64_t seed);
  float at(float x, float y) const;  // in [0, 1]

private:
  int cells_;
  float period_;
  std::vector<float> lattice_;
};

// Writes 8-bit RGBA; returns false with a message in `error` on failure.
bool writePng(const std::string& path, const Image& image, std::string& error);

}  // namespace paintgen
