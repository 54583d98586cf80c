// The palette's colours: 18 hues 20 degrees apart, each bright then dark, then a mid grey, a
// near-black and white; and the hexadecimal form of a colour.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "palette/hsb_color.h"
#include "palette/infinite_scroll.h"

namespace {
constexpr size_t kPaletteSize = 39;
constexpr float kBright = 0.95f;
constexpr float kDark = 0.6f;
constexpr float kHueStep = 20;
}  // namespace

void InfiniteScroll::MakeColors() {
  // An existing palette is overwritten in place and keeps its length.
  if (m_Colors.empty()) m_Colors.assign(kPaletteSize, engine::ColorF(0, 0, 0, 0));
  for (size_t i = 0; i < m_Colors.size(); ++i) m_Colors[i] = GenerateColor(static_cast<int>(i));
}

engine::ColorF InfiniteScroll::GenerateColor(int i) {
  if (i == 38) return HSBColor::ToColor({0, 0, 1, 1});
  if (i == 37) return HSBColor::ToColor({0, 0, 0.1f, 1});
  if (i == 36) return HSBColor::ToColor({0, 0, 0.6f, 1});
  // The colour comes from the state before it advances: bright, then dark, then the next hue.
  const HSBColor current(h, s, v, 1);
  if (v > kDark) {
    v = kDark;
  } else {
    h = std::fmod(h + kHueStep, 360.f);
    if (h < 0) h += 360;
    v = kBright;
  }
  return HSBColor::ToColor(current);
}

std::vector<engine::ColorF> InfiniteScroll::GeneratedColors() {
  InfiniteScroll generator;
  generator.MakeColors();
  return generator.m_Colors;
}

uint8_t InfiniteScroll::ToByte(float f) {
  if (std::isnan(f)) return 0;  // a broken channel reads as none
  // Truncates: only exactly 1 gives 255.
  return static_cast<uint8_t>(std::clamp(f, 0.f, 1.f) * 255);
}

std::string InfiniteScroll::ToRGBHex(engine::ColorF c) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", ToByte(c.r), ToByte(c.g), ToByte(c.b));
  return text;
}
