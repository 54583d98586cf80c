// The crayon box's 24 colours, chosen for children's pictures: the brights, pastels, skin tones
// from light to dark, browns and greys with black and white. No two lie closer than 20 in
// CIE76 (Lab distance), so every swatch reads as a colour of its own.
#pragma once

#include <array>

#include "platform/core/color.h"

namespace crayons {

struct Crayon {
  const char* name;
  engine::Color8 colour;
};

inline constexpr int kCount = 24;
// In the box's reading order: rows of six on an upright phone.
extern const std::array<Crayon, kCount> kBox;

// The box's colours as the palette paints them.
std::array<engine::ColorF, kCount> Colours();

}  // namespace crayons
