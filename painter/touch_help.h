// Help for small fingers: when a press lands on an outline, or in a region too small to see
// paint in, the nearest pixel of a larger region within a radius is pressed instead. The
// search walks the pixels of the disc in order of distance from the press (ties: lower row,
// then lower column first), skipping outlines and pixels of regions already found too small,
// so at most one lock walk of a large region is made.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "painter/scanline_fill.h"

struct HelpedPress {
  int x = 0, y = 0;
};

class TouchHelper {
public:
  // True when the press at (x, y) needs help: the lock made there (`lock`, W x H) is empty or
  // holds fewer than `tinyPixels` pixels.
  static bool NeedsHelp(const bool* lock, size_t cells, size_t tinyPixels, size_t* lockedOut);

  // Finds the nearest pixel within `radius` of (x, y) whose region holds at least
  // `tinyPixels` pixels, and leaves that region locked in `lock` (W x H). Without one, returns
  // nothing and `lock` holds the lock of (x, y) again.
  std::optional<HelpedPress> Find(const LineArt& art, bool* lock, int x, int y, int radius,
                                  size_t tinyPixels);

private:
  void Offsets(int radius);  // the disc's offsets, nearest first, kept for the last radius

  int radius_ = -1;
  std::vector<std::pair<int, int>> offsets_;
  std::vector<bool> small_;  // pixels of regions found too small during one search
  AreaLock areaLock_;
};
