// The outline rim of one fill: the outline pixels the paint covers too, so that no light seam
// is left between the paint and the line. While the fill drains its spans it notes, on rows
// it has at hand, the outline runs straight above and below each drawn span and the span's two
// ends; once the fill is done, the rim goes on from there over bit planes of the outline, row
// by row, and is sent as whole runs per row.
//
// The rules: an outline pixel of the box straight above or below a drawn pixel is on the rim,
// and so is a pale one (an edge's light part) beside a drawn pixel; from a pale rim pixel the
// rim goes on to outline neighbours in the box, up to the line art's rim reach in steps from
// the paint. It never enters a paintable pixel (nor the fill's seed), so paint never crosses a
// line that stops the fill. A pixel beside a drawn span in its row is painted by that span's
// line and is not sent.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "painter/line_art.h"

// The line art's outline pixels, its pale outline pixels (some channel at least
// paint::kPaleValue) and its soft-edge ones (at least paint::kSoftEdgeValue) as bit planes, 64
// pixels a word. The painter makes them once per picture, so the rim reads bits, not pixels.
struct OutlinePlanes {
  int width = 0, height = 0;
  int threshold = -1;  // the outline threshold they were made for
  size_t stride = 0;   // words per row
  std::vector<uint64_t> outline, pale, soft;

  // Makes the planes of `art` at its outline threshold.
  void Build(const LineArt& art);
  // Whether they are the planes of art of this size at that threshold.
  bool Fit(const LineArt& art, int threshold) const;
};

class OutlineRim {
public:
  // The box the fill may paint: columns lo..hi, rows rowLo..rowHi.
  struct Box {
    int lo = 0, hi = -1, rowLo = 0, rowHi = -1;
  };

  // Starts the rim of a fill of `art` over `box` from pixel index `seed`, at the fill's
  // outline threshold. Without fitting planes in `art`, the box's are made from its pixels.
  void Begin(const LineArt& art, int threshold, Box box, int seed);
  // Outline pixels x0..x1 of row y, straight above or below a drawn span.
  void NoteRun(int x0, int x1, int y) {
    Use(y, kReached);
    SetBits(reached_.data() + static_cast<size_t>(y) * stride_, x0, x1);
  }
  // The drawn span L..R of row y: the outline pixels just past its ends are under its line,
  // and pale ones lead on.
  void NoteSpanEnds(int L, int R, int y);
  // Takes the rim on through the pale outline and sends every rim pixel once, as runs per row.
  void Send(SpanSink& sink);

private:
  static void SetBits(uint64_t* row, int x0, int x1);
  // Notes that row y holds bits (`what`: kUsed, with kReached for rim bits); it is cleared
  // before the next fill.
  void Use(int y, uint8_t what) {
    if (!(rows_[y] & kUsed)) usedRows_.push_back(y);
    rows_[y] |= kUsed | what;
  }
  // One step of the walk: the outline pixels beside the pale ones of front_ that the rim has
  // not reached become the new front_.
  void Step(const uint64_t* outline, const uint64_t* pale);

  int width_ = 0;
  Box box_;
  int seed_ = -1;
  int reach_ = paint::kCrispRimReach;
  const OutlinePlanes* planes_ = nullptr;
  const std::vector<uint64_t>* passable_ = nullptr;  // the pixels the walk goes on from
  OutlinePlanes own_;                                // the box's planes, for art that brings none
  size_t stride_ = 0;                                // words per row of the planes
  size_t w0_ = 0, w1_ = 0;                           // the words holding the box's columns
  std::vector<uint64_t> reached_, covered_, front_;
  std::vector<uint64_t> columns_;  // per box word, the bits of the box's columns
  std::vector<uint64_t> scratch_;  // Step's rolling rows
  // Per row: whether it holds bits, rim bits, and the walk's front (or its next front).
  static constexpr uint8_t kUsed = 1, kFront = 2, kNextFront = 4, kReached = 8;
  std::vector<uint8_t> rows_;
  std::vector<int> usedRows_;
};

// How far the rim must reach on this art, measured from its soft edges: the steps from the
// paint through soft-edge pixels to the dark core beyond them. An enlarged picture's edges are
// all spread about as wide as it was enlarged: when most edges need more than
// paint::kCrispRimReach, the reach is what nine in ten need (at most paint::kMaxRimReach), and
// the rim passes through soft-edge pixels; otherwise (crisp art, even with a few wide greys)
// it is paint::kCrispRimReach.
int MeasureRimReach(const OutlinePlanes& planes);
