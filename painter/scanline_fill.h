// The CPU side of painting. ScanlineFill finds, inside a segment's box, the horizontal spans of
// paintable pixels connected to the segment's first point and hands every span whose seed lies
// in the locked region to a SpanSink (the GPU draws them with the brush material). AreaLock
// marks the whole region of paintable pixels connected to a pressed pixel.
//
// Spans come out in the fill's exact order: first in, first out; within a span, for each x the
// row below is tried before the row above. The runs themselves are found with vectorised
// scans, which change only the speed, never which pixels or spans are found.
//
// After the spans, the sink receives the outline's rim: the outline pixels straight above and
// below the drawn spans, and from those that are pale (an anti-aliased edge) the outline
// pixels up to kRimDepth steps further. Paint reaching onto them leaves no light seam between
// the paint and the line; the line art multiplied over the paint keeps the line dark, and the
// rim never enters a paintable pixel, so paint never crosses a line that stops the fill.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "painter/paint_records.h"
#include "platform/core/color.h"

// Receives each span to draw: a line from (x + 1, y) to (x2, y2), where the fill passes
// x = right end + 1 and x2 = left end - 1 of the span.
class SpanSink {
public:
  virtual ~SpanSink() = default;
  virtual void DrawLine(float x, float x2, float y, float y2) = 0;
  // Outline pixels first..last of row y that the paint covers too (see above). A sink that only
  // follows the spans may ignore them.
  virtual void DrawRim(int first, int last, int y) { (void)first, (void)last, (void)y; }
};

// A run of outline pixels x0..x1 of row y.
struct OutlineRun {
  int y, x0, x1;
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
  // How far the rim reaches onto an outline from the paint, in 4-neighbour steps, and the
  // brightest channel an outline pixel must reach to be passed through (an edge's light part).
  static constexpr int kRimDepth = 3;
  static constexpr int kPaleValue = 160;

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
  // kRecordRim the outline runs met there are kept for the rim.
  template <bool kRecordRim>
  void SeedNeighbours(FloodFillRange r, int32_t index, int32_t parent);
  // Marks the pale outline pixels just past a drawn span's ends (its line paints them) for the
  // rim to go on from.
  void MarkPaleEnds(const FloodFillRange& r);
  // Sends the outline rim of the drawn spans to the sink: the runs the seed searches noted,
  // then, from their pale pixels, the outline up to kRimDepth steps away.
  void DrawRim();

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
  size_t head_ = 0;
  std::vector<OutlineRun> rimRuns_;  // outline runs beside drawn spans, met while seeking seeds
  // The pale rim pixels to go on from, and the pixels the rim marked (to unmark them).
  struct RimStep {
    int x, y, depth;
  };
  std::vector<RimStep> rimFrontier_;
  std::vector<int> rimMarked_;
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
