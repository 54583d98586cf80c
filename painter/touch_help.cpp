/*
 * Counts the pixels a press has locked and searches around it for a pixel whose region is large
 * enough. Find tries the sorted offsets in turn, rebuilds the caller's lock at each candidate and
 * lets NeedsHelp judge it; the offsets and marks are members, reused between searches.
 */
#include "painter/touch_help.h"

#include <algorithm>
#include <cstring>

bool TouchHelper::NeedsHelp(const bool* lock, size_t cells, size_t tinyPixels, size_t* lockedOut) {
  size_t locked = 0;
  if (lock)
    for (size_t i = 0; i < cells; ++i) locked += lock[i];
  if (lockedOut) *lockedOut = locked;
  // At least 1, so an empty or null lock needs help even when tinyPixels is 0.
  return locked < std::max<size_t>(tinyPixels, 1);
}

void TouchHelper::Offsets(int radius) {
  if (radius == radius_) return;
  radius_ = radius;
  offsets_.clear();
  for (int dy = -radius; dy <= radius; ++dy)
    for (int dx = -radius; dx <= radius; ++dx)
      if (dx * dx + dy * dy <= radius * radius && (dx || dy)) offsets_.push_back({dx, dy});
  // Stable, so equal distances keep the row-by-row order built above: radius 1 gives (0,-1),
  // (-1,0), (1,0), (0,1).
  std::stable_sort(offsets_.begin(), offsets_.end(), [](auto a, auto b) {
    return a.first * a.first + a.second * a.second < b.first * b.first + b.second * b.second;
  });
}

std::optional<HelpedPress> TouchHelper::Find(const LineArt& art, bool* lock, int x, int y,
                                             int radius, size_t tinyPixels) {
  const int W = art.texWidth, H = art.texHeight;
  if (!art.Pixels || !lock || W <= 0 || H <= 0 || radius <= 0) return std::nullopt;
  const size_t cells = static_cast<size_t>(W) * H;
  Offsets(radius);
  small_.assign(cells, false);
  auto relock = [&](int px, int py) {
    // Starts from an empty lock, so nothing of the previous candidate is counted.
    std::memset(lock, 0, cells);
    areaLock_.ClearArea(art, lock, px, py);
  };
  for (auto [dx, dy] : offsets_) {
    const int px = x + dx, py = y + dy;
    if (px < 0 || py < 0 || px >= W || py >= H) continue;
    const size_t i = static_cast<size_t>(py) * W + px;
    if (small_[i] || !ScanlineFill::CheckPixel(art, static_cast<int>(i))) continue;
    relock(px, py);
    size_t locked = 0;
    if (!NeedsHelp(lock, cells, tinyPixels, &locked)) return HelpedPress{px, py};
    // Too small as well: none of its pixels is tried again.
    for (size_t j = 0; j < cells; ++j)
      if (lock[j]) small_[j] = true;
  }
  relock(x, y);
  return std::nullopt;
}
