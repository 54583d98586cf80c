/*
 * Find walks a disc of offsets sorted by distance, locks the region of the first paintable pixel
 * it meets, then goes on only through offsets at that same distance to compare regions by size.
 * The offsets and the second lock buffer are kept between presses, so they are rebuilt only when
 * the radius or the art's cell count changes. The caller's `lock` must arrive all false, because
 * it serves both as the result and as the test of whether a pixel's region is already known.
 */
#include "painter/touch_help.h"

#include <algorithm>
#include <cstring>

namespace {
size_t Count(const bool* lock, size_t cells) {
  size_t n = 0;
  for (size_t i = 0; i < cells; ++i) n += lock[i];
  return n;
}
}  // namespace

bool TouchHelper::OnOutline(const LineArt& art, int x, int y) {
  const int W = art.texWidth, H = art.texHeight;
  if (!art.Pixels || W <= 0 || H <= 0) return true;
  if (x == W) x = W - 1;
  if (x < 0 || y < 0 || x >= W || y >= H) return true;
  return !ScanlineFill::CheckPixel(art, y * W + x);
}

void TouchHelper::Offsets(int radius) {
  if (radius == radius_) return;
  radius_ = radius;
  offsets_.clear();
  for (int dy = -radius; dy <= radius; ++dy)
    for (int dx = -radius; dx <= radius; ++dx) {
      const int d2 = dx * dx + dy * dy;
      // The press itself (d2 = 0) is left out: radius 1 gives the 4 direct neighbours, radius 2
      // gives 12 offsets.
      if (d2 <= radius * radius && d2 > 0) offsets_.push_back({dx, dy, d2});
    }
  std::stable_sort(offsets_.begin(), offsets_.end(),
                   [](const Offset& a, const Offset& b) { return a.d2 < b.d2; });
}

std::optional<HelpedPress> TouchHelper::Find(const LineArt& art, bool* lock, int x, int y,
                                             int radius) {
  const int W = art.texWidth, H = art.texHeight;
  if (!art.Pixels || !lock || W <= 0 || H <= 0 || radius <= 0) return std::nullopt;
  const size_t cells = static_cast<size_t>(W) * H;
  Offsets(radius);
  std::optional<HelpedPress> found;
  int foundD2 = 0;
  size_t foundSize = 0;  // counted only when a second region is as near
  for (const Offset& o : offsets_) {
    if (found && o.d2 > foundD2) break;
    const int px = x + o.dx, py = y + o.dy;
    if (px < 0 || py < 0 || px >= W || py >= H) continue;
    const size_t i = static_cast<size_t>(py) * W + px;
    if (!ScanlineFill::CheckPixel(art, static_cast<int>(i))) continue;
    if (!found) {
      areaLock_.ClearArea(art, lock, px, py);
      found = HelpedPress{px, py};
      foundD2 = o.d2;
      continue;
    }
    if (lock[i]) continue;  // the same region again
    // Another region as near: the smaller one is kept in `lock`.
    if (!other_ || otherCells_ != cells) {
      other_ = std::make_unique<bool[]>(cells);
      otherCells_ = cells;
    } else {
      // ClearArea needs an all-false buffer; a new one already starts that way, a reused one still
      // holds the last region.
      std::memset(other_.get(), 0, cells);
    }
    areaLock_.ClearArea(art, other_.get(), px, py);
    if (!foundSize) foundSize = Count(lock, cells);
    const size_t size = Count(other_.get(), cells);
    // Strictly smaller, so an equal region leaves the first one in place. After a swap, an offset
    // back in the larger region is flooded again but loses here.
    if (size < foundSize) {
      std::memcpy(lock, other_.get(), cells);
      found = HelpedPress{px, py};
      foundSize = size;
    }
  }
  return found;
}
