// The CPU side of painting. ScanlineFill finds, inside a segment's box, the horizontal spans of
// paintable pixels connected to the segment's first point and hands every span whose seed lies
// in the locked region to a SpanSink (the GPU draws them with the brush material). AreaLock
// marks the whole region of paintable pixels connected to a pressed pixel.
//
// Spans come out in the fill's exact order: first in, first out; within a span, for each x the
// row below is tried before the row above. The runs themselves are found with vectorised
// scans, which change only the speed, never which pixels or spans are found.
#pragma once

#include <cstdint>
#include <vector>

#include "painter/paint_records.h"
#include "platform/core/color.h"

// Receives each span to draw: a line from (x + 1, y) to (x2, y2), where the fill passes
// x = right end + 1 and x2 = left end - 1 of the span.
class SpanSink {
public:
  virtual ~SpanSink() = default;
  virtual void DrawLine(float x, float x2, float y, float y2) = 0;
};

// The line art the fills read: row-major Color8 pixels, row 0 at the bottom.
struct LineArt {
  const engine::Color8* Pixels = nullptr;
  int texWidth = 0;
  int texHeight = 0;
  float tolerance = 200;
};

class ScanlineFill {
public:
  // True when pixel i (y * W + x) may be painted: red, green or blue at least `tolerance`.
  static bool CheckPixel(const LineArt& art, int i);

  // Paints one segment's spans: clears the marks over data's box, fills from the segment's
  // first point (truncated toward zero) and drains the queue. `marks` has W * H entries;
  // `lock` may be null (no lock yet: nothing is drawn).
  void Fill(const LineArt& art, const PaintData& data, bool* marks, const bool* lock,
            SpanSink* sink);

  // The two steps of Fill, for callers that set up the box themselves.
  void LinearFill(int x, int y);
  void Drain();

  // Spans queued by the last fill, in queue order (kept for tests and tools).
  const std::vector<FloodFillRange>& ranges() const { return ranges_; }

private:
  bool Paintable(int x, int y) const;
  // Next x in [x, end] of row y that is neither marked nor an outline, or end + 1.
  int NextSeed(int x, int end, int y) const;

  LineArt art_;
  PaintData data_;
  bool* marks_ = nullptr;
  const bool* lock_ = nullptr;
  SpanSink* sink_ = nullptr;
  int threshold_ = 200;
  std::vector<FloodFillRange> ranges_;  // reused: head_ is the oldest unprocessed range
  size_t head_ = 0;
};

class AreaLock {
public:
  // Marks in `lock` (W * H, all false on entry) the region connected to pixel (aX, aY).
  // A pressed row outside the canvas locks nothing; a column equal to W starts at W - 1.
  void ClearArea(const LineArt& art, bool* lock, int aX, int aY);

private:
  struct Run {
    int y, x0, x1;
  };
  std::vector<Run> stack_;
};
