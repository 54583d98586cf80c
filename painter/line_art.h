// The line art the fills read, and the sink they paint through.
#pragma once

#include "platform/core/color.h"

namespace paint {
// How far the outline rim reaches from the paint onto an outline, in 4-neighbour steps: on
// crisp line art, and at most on line art whose soft edges were spread wide by enlarging it.
inline constexpr int kCrispRimReach = 3;
inline constexpr int kMaxRimReach = 16;
// The brightest channel an outline pixel must reach to be passed through by the rim (an
// edge's light part); on enlarged art, whose soft edges hold wide ramps of mid greys down to
// the dark core, the rim passes through those greys too, from kSoftEdgeValue.
inline constexpr int kPaleValue = 160;
inline constexpr int kSoftEdgeValue = 96;
}  // namespace paint

struct OutlinePlanes;

// The line art the fills read: row-major Color8 pixels, row 0 at the bottom. `rimReach` is how
// far the outline rim goes (paint::kCrispRimReach .. paint::kMaxRimReach) and `planes` the
// art's outline as bits, when its owner made them (see OutlineRim).
struct LineArt {
  const engine::Color8* Pixels = nullptr;
  int texWidth = 0;
  int texHeight = 0;
  float tolerance = 200;
  int rimReach = paint::kCrispRimReach;
  const OutlinePlanes* planes = nullptr;
};

// Receives each span to draw: a line from (x + 1, y) to (x2, y2), where the fill passes
// x = right end + 1 and x2 = left end - 1 of the span.
class SpanSink {
public:
  virtual ~SpanSink() = default;
  virtual void DrawLine(float x, float x2, float y, float y2) = 0;
  // Outline pixels first..last of row y that the paint covers too (the outline rim). A sink
  // that only follows the spans may ignore them.
  virtual void DrawRim(int first, int last, int y) { (void)first, (void)last, (void)y; }
};
