// The CPU side of painting. ScanlineFill finds, inside a segment's box, the horizontal spans of
// paintable pixels connected to the segment's first point and hands every span whose seed lies
// in the locked region to a SpanSink (the GPU draws them with the brush material). AreaLock
// marks the whole region of paintable pixels connected to a pressed pixel.
//
// Spans come out in the fill's exact order: first in, first out; within a span, for each x the
// row below is tried before the row above. The runs themselves are found with vectorised
// scans, which change only the speed, never which pixels or spans are found.
//
// After the spans, the sink receives the outline's rim (see OutlineRim), traced while the spans
// are drained: paint reaching onto it leaves no light seam between the paint and the line; the
// line art multiplied over the paint keeps the line dark, and the rim never enters a paintable
// pixel, so paint never crosses a line that stops the fill.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "painter/line_art.h"
#include "painter/outline_rim.h"
#include "painter/paint_records.h"
#include "platform/core/color.h"

class ScanlineFill {
public:
  // How far the rim reaches onto crisp line art from the paint, in 4-neighbour steps, and the
  // brightest channel an outline pixel must reach to be passed through (an edge's light part).
  static constexpr int kRimDepth = paint::kCrispRimReach;
  static constexpr int kPaleValue = paint::kPaleValue;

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
  // Fills the span through (x, y), records it with the index of the span it grew from (-1 for
  // none) and returns its right end. `fresh`: the seed is known to be unmarked and paintable.
  int Grow(int x, int y, int32_t parent, bool fresh);
  // Seeds the rows above and below span r (queue entry `index`, grown from `parent`); with
  // kRecordRim the outline runs met there go to the rim.
  template <bool kRecordRim>
  void SeedNeighbours(FloodFillRange r, int32_t index, int32_t parent);

  LineArt art_;
  PaintData data_;
  bool* marks_ = nullptr;
  const bool* lock_ = nullptr;
  SpanSink* sink_ = nullptr;
  int threshold_ = 200;
  int lo_ = 0, hi_ = -1;                // the columns the scans may move into
  int rowLo_ = 0, rowHi_ = -1;          // the rows whose marks Fill cleared
  std::vector<FloodFillRange> ranges_;  // reused: head_ is the oldest unprocessed range
  std::vector<int32_t> parents_;        // for each range, the range it grew from, or -1
  std::vector<uint8_t> drawn_;          // for each range, whether the sink drew it
  size_t head_ = 0;
  bool rim_ = false;  // whether this fill traces the outline rim (a sink and a lock)
  OutlineRim outlineRim_;
};

class AreaLock {
public:
  // Marks in `lock` (W * H, all false on entry) the region connected to pixel (aX, aY).
  // A pressed row outside the canvas locks nothing; a column equal to W starts at W - 1.
  void ClearArea(const LineArt& art, bool* lock, int aX, int aY);

private:
  // A claimed run and the run it was found from (fromY -1 for the first).
  struct Run {
    int y, x0, x1;
    int fromY, fromX0, fromX1;
  };
  std::vector<Run> stack_;
};
