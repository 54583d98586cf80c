// The pixel walk that samples a finger movement into points: a 4-connected staircase from the
// start pixel to the end pixel (both included) that offers every (offset + 1)-th pixel it
// visits. The count starts afresh at every walk.
#pragma once

#include <cstdlib>

// Calls offer(x, y) for the offered pixels, in walking order. Exactly one coordinate changes
// per step, x first: a diagonal step of the classic line algorithm becomes an x step followed
// by a y step.
template <class Offer>
void WalkPixels(int startX, int startY, int endX, int endY, int offset, Offer&& offer) {
  const int dx = std::abs(endX - startX), sx = endX > startX ? 1 : -1;
  const int dy = std::abs(endY - startY), sy = endY > startY ? 1 : -1;
  int err = dx - dy;
  int x = startX, y = startY;
  int counter = 0;
  for (;;) {
    ++counter;
    if (counter > offset) {
      offer(x, y);
      counter = 0;
    }
    if (x == endX && y == endY) return;
    const int e2 = 2 * err;
    if (e2 > -dy) {
      err -= dy;
      x += sx;
    } else if (e2 < dx) {
      err += dx;
      y += sy;
    }
  }
}
