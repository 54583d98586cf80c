// HSBColor: a colour as hue (degrees), saturation, brightness and alpha, and its conversion to
// ColorF. The palette builds its swatch colours with it; the fireworks colour their lines.
#pragma once

#include <algorithm>

#include "platform/core/color.h"

struct HSBColor {
  float h = 0;  // hue in degrees; 0..360 converts, above 360 gives black
  float s = 0;  // saturation, 0..1
  float b = 0;  // brightness, 0..1
  float a = 1;  // alpha, passed through unchanged

  HSBColor(float h_, float s_, float b_, float a_) : h(h_), s(s_), b(b_), a(a_) {}
  HSBColor(float h_, float s_, float b_) : h(h_), s(s_), b(b_), a(1) {}

  // The hue ranges are tested in order, so a negative hue falls in the first one (its green
  // then drops below the minimum and clamps) and 360 converts like 0.
  static engine::ColorF ToColor(HSBColor hsbColor) {
    const float h = hsbColor.h, s = hsbColor.s, b = hsbColor.b;
    float r = b, g = b, bl = b;
    if (s != 0) {
      const float c = b * s;
      const float m = b - c;
      if (h < 60) {
        r = b, g = m + c * h / 60, bl = m;
      } else if (h < 120) {
        r = m + c * (h - 120) / -60, g = b, bl = m;
      } else if (h < 180) {
        r = m, g = b, bl = m + c * (h - 120) / 60;
      } else if (h < 240) {
        r = m, g = m + c * (h - 240) / -60, bl = b;
      } else if (h < 300) {
        r = m + c * (h - 240) / 60, g = m, bl = b;
      } else if (h <= 360) {
        r = b, g = m, bl = m + c * (h - 360) / -60;
      } else {
        r = g = bl = 0;
      }
    }
    return {std::clamp(r, 0.f, 1.f), std::clamp(g, 0.f, 1.f), std::clamp(bl, 0.f, 1.f), hsbColor.a};
  }

  engine::ColorF ToColor() const { return ToColor(*this); }
};
