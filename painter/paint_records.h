// The painting engine's small value records: the segment being painted, one span of the fill,
// and a pixel position of the area lock.
#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/core/vec.h"

// One segment of a stroke and its box, in canvas pixels (origin bottom-left). The box bounds
// stay fractional: the fill compares integer pixel positions with them as floats.
struct PaintData {
  engine::Vec2 from;
  engine::Vec2 to;
  float stY = 0;
  float stX = 0;
  float endY = 0;
  float endX = 0;
  float rad = 0;

  void SetData(engine::Vec2 vFrom, engine::Vec2 vTo, float vRad, engine::Vec2 size) {
    from = vFrom;
    to = vTo;
    rad = vRad;
    stY = Clamp(std::min(from.y, to.y) - rad, 0, size.y);
    stX = Clamp(std::min(from.x, to.x) - rad, 0, size.x);
    endY = Clamp(std::max(from.y, to.y) + rad, 0, size.y);
    endX = Clamp(std::max(from.x, to.x) + rad, 0, size.x);
  }

private:
  static float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
};

// One span found by the fill: pixels StartX..EndX (inclusive) of row Y.
struct FloodFillRange {
  int32_t StartX;
  int32_t EndX;
  int32_t Y;
  FloodFillRange(int32_t startX, int32_t endX, int32_t y) : StartX(startX), EndX(endX), Y(y) {}
};

// A pixel position of the area lock; coordinates keep their low 16 bits.
struct Point {
  int16_t x;
  int16_t y;
  Point(int16_t aX, int16_t aY) : x(aX), y(aY) {}
  Point(int32_t aX, int32_t aY) : x(static_cast<int16_t>(aX)), y(static_cast<int16_t>(aY)) {}
};
