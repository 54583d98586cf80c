// Finding runs of paintable pixels in a row of line art, the inner loop of the fills and the
// area lock. A pixel is paintable when one of its red, green or blue bytes reaches the outline
// threshold; dark pixels (all three below it) are outlines. With SSE2 rows are scanned sixteen
// pixels at a time, then four, then one; without it one at a time.
#pragma once

#include <cmath>
#include <cstdint>

#include "platform/core/color.h"

namespace paint {

// The byte threshold equivalent to comparing each channel, as a float, with `tolerance`:
// a byte v satisfies v >= tolerance exactly when v >= OutlineThreshold(tolerance).
// 0 makes every pixel paintable, 256 none.
inline int OutlineThreshold(float tolerance) {
  if (std::isnan(tolerance)) return 256;
  if (tolerance <= 0) return 0;
  if (tolerance > 255) return 256;
  return static_cast<int>(std::ceil(tolerance));
}

inline bool IsPaintable(engine::Color8 p, int threshold) {
  return p.r >= threshold || p.g >= threshold || p.b >= threshold;
}

// First x in [x, end) whose pixel is not paintable, or end.
int FindOutline(const engine::Color8* row, int x, int end, int threshold);
// First x in [x, end) whose pixel is paintable, or end.
int FindPaintable(const engine::Color8* row, int x, int end, int threshold);
// Scanning down from x to lo (inclusive): the first x whose pixel is not paintable, or lo - 1.
int FindOutlineLeft(const engine::Color8* row, int x, int lo, int threshold);

// As FindOutline, but a set mark (marks[x], the same row's marks) also stops the scan.
int FindOutlineOrMark(const engine::Color8* row, const bool* marks, int x, int end, int threshold);
// As FindOutlineLeft, but a set mark also stops the scan.
int FindOutlineOrMarkLeft(const engine::Color8* row, const bool* marks, int x, int lo,
                          int threshold);

}  // namespace paint
