// Colours: ColorF (four floats in 0..1) for maths and shaders, Color8 (four bytes) for pixels.
#pragma once

#include <algorithm>
#include <cstdint>

namespace engine {

// Stores colours as floats or bytes and converts between the two. ToColorF divides each byte by
// 255; ToColor8 goes back through detail::ToByte, so a byte colour survives the round trip. The
// forward declaration lets ColorF name Color8 as a return type, while the body of ToColor8 has to
// wait until Color8 is complete.
struct Color8;

struct ColorF {
  float r = 0, g = 0, b = 0, a = 1;

  constexpr ColorF() = default;
  constexpr ColorF(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}

  constexpr ColorF operator+(ColorF o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  constexpr ColorF operator-(ColorF o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
  constexpr ColorF operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  constexpr bool operator==(const ColorF&) const = default;

  // t is not clamped, so values outside 0 to 1 extrapolate; alpha is blended like the other
  // channels.
  static constexpr ColorF Lerp(ColorF x, ColorF y, float t) { return x + (y - x) * t; }
  static constexpr ColorF White() { return {1, 1, 1, 1}; }
  static constexpr ColorF Black() { return {0, 0, 0, 1}; }
  static constexpr ColorF Clear() { return {0, 0, 0, 0}; }

  constexpr Color8 ToColor8() const;
};

struct Color8 {
  uint8_t r = 0, g = 0, b = 0, a = 255;

  constexpr Color8() = default;
  constexpr Color8(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_ = 255)
      : r(r_), g(g_), b(b_), a(a_) {}
  constexpr bool operator==(const Color8&) const = default;

  constexpr ColorF ToColorF() const { return {r / 255.f, g / 255.f, b / 255.f, a / 255.f}; }
};

namespace detail {
// Rounds to the nearest byte, clamping out-of-range channels.
constexpr uint8_t ToByte(float v) {
  // The cast truncates, so adding 0.5 first makes it round: 0.5 gives 127.5, then 128.
  return static_cast<uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f);
}
}  // namespace detail

constexpr Color8 ColorF::ToColor8() const {
  return {detail::ToByte(r), detail::ToByte(g), detail::ToByte(b), detail::ToByte(a)};
}

}  // namespace engine
