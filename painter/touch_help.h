// Help for small fingers: a press that lands on an outline is moved to the nearest paintable
// pixel within a radius, so that it paints the region the child aimed at. A press inside a
// region, however small (an eye, a window), always paints that region: it is never moved.
// The search walks the pixels of the disc in order of distance from the press; of regions met
// at the same distance, the smallest wins (a thin line between a tiny shape and a large one is
// more likely aimed at the tiny one), and of equal ones the first met (lower row, then lower
// column).
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "painter/scanline_fill.h"

struct HelpedPress {
  int x = 0, y = 0;
};

class TouchHelper {
public:
  // True when a press at (x, y) finds no region to paint: its pixel is an outline or lies off
  // the art (a column equal to the width counts as the last column, as the area lock has it).
  static bool OnOutline(const LineArt& art, int x, int y);

  // Finds the nearest paintable pixel within `radius` of (x, y) and leaves its region locked in
  // `lock` (W x H, all false on entry). Without one, returns nothing and `lock` stays empty.
  std::optional<HelpedPress> Find(const LineArt& art, bool* lock, int x, int y, int radius);

private:
  void Offsets(int radius);  // the disc's offsets, nearest first, kept for the last radius

  int radius_ = -1;
  struct Offset {
    int dx, dy, d2;
  };
  std::vector<Offset> offsets_;
  std::unique_ptr<bool[]> other_;  // the lock of a second region as near as the first
  size_t otherCells_ = 0;
  AreaLock areaLock_;
};
