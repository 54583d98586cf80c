#include "painter/scanline_fill.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "painter/outline_scan.h"

using engine::Color8;
using paint::FindOutline;
using paint::FindOutlineLeft;
using paint::FindOutlineOrMark;
using paint::FindOutlineOrMarkLeft;
using paint::FindPaintable;

namespace {
// First index in [lo, hi] holding false, or hi + 1.
int FirstUnmarked(const bool* marks, int lo, int hi) {
  if (hi < lo) return hi + 1;
  const void* p = std::memchr(marks + lo, 0, static_cast<size_t>(hi - lo + 1));
  return p ? static_cast<int>(static_cast<const bool*>(p) - marks) : hi + 1;
}

// Largest integer i with i < bound, for a finite bound.
int LastBelow(float bound) {
  return static_cast<int>(std::ceil(bound)) - 1;
}

// Where NextSeed reports the outline runs it steps over: nowhere (the plain search of the fills
// and the lock), or to a drawn span's rim.
struct NoOutlines {
  static constexpr bool kRecord = false;
  void operator()(int, int) const {}
};

// The first x in [x, end] of a row that is neither marked nor an outline, or end + 1. Columns
// skipLo .. skipHi are known to be marked (the span a run grew from) and are stepped over
// without reading them. Outline runs stepped over are handed to `outlines` (first, last).
template <class Outlines = NoOutlines>
int NextSeed(const Color8* row, const bool* mk, int x, int end, int threshold, int skipLo,
             int skipHi, const Outlines& outlines = {}) {
  while (x <= end) {
    if (x >= skipLo && x <= skipHi) {
      x = skipHi + 1;
    } else if (mk[x]) {
      x = FirstUnmarked(mk, x, x < skipLo ? std::min(end, skipLo - 1) : end);
    } else if (paint::IsPaintable(row[x], threshold)) {
      return x;
    } else if constexpr (Outlines::kRecord) {
      const int first = x;
      x = FindPaintable(row, x + 1, end + 1, threshold);
      outlines(first, x - 1);
    } else {
      x = FindPaintable(row, x + 1, end + 1, threshold);
    }
  }
  return end + 1;
}

// The outline runs of row y met beside a drawn span go to its rim.
struct RimOutlines {
  static constexpr bool kRecord = true;
  OutlineRim* rim;
  int y;
  void operator()(int x0, int x1) const { rim->NoteRun(x0, x1, y); }
};

// Seeds along one neighbour row of a span; with kRecord it also hands the row's outline runs
// beside the span to the rim (a drawn span's).
template <bool kRecord>
struct SeedRow {
  const Color8* pixels;
  const bool* marks;
  int end, threshold;
  int skipLo = 0, skipHi = -1;  // the columns of the parent span, when it lies in this row
  RimOutlines outlines{};
  int Next(int x) const {
    if constexpr (kRecord)
      return NextSeed(pixels, marks, x, end, threshold, skipLo, skipHi, outlines);
    else
      return NextSeed(pixels, marks, x, end, threshold, skipLo, skipHi);
  }
};

}  // namespace

bool ScanlineFill::CheckPixel(const LineArt& art, int i) {
  const Color8 p = art.Pixels[i];
  return static_cast<float>(p.r) >= art.tolerance || static_cast<float>(p.g) >= art.tolerance ||
         static_cast<float>(p.b) >= art.tolerance;
}

void ScanlineFill::Fill(const LineArt& art, const PaintData& data, bool* marks, const bool* lock,
                        SpanSink* sink) {
  art_ = art;
  data_ = data;
  marks_ = marks;
  lock_ = lock;
  sink_ = sink;
  threshold_ = paint::OutlineThreshold(art.tolerance);
  ranges_.clear();
  parents_.clear();
  drawn_.clear();
  head_ = 0;
  rim_ = false;
  const int W = art.texWidth, H = art.texHeight;
  // Columns the scans may move into: every column that overlaps the box, from the one holding
  // stX to the last one below endX. On a box that starts at the canvas's left edge the scans
  // enter column 0, so a fill covers all of a region the lock claims, even one joined to
  // itself only through that column.
  lo_ = static_cast<int>(std::floor(data.stX));
  hi_ = std::min(LastBelow(data.endX), W - 1);
  rowLo_ = 0;
  rowHi_ = -1;
  if (W <= 0 || H <= 0 || !art.Pixels || !marks) return;

  // Reset the marks over the box: columns from (int) stX while below endX, rows likewise.
  const int x0 = static_cast<int>(data.stX), y0 = static_cast<int>(data.stY);
  const int x1 = hi_;
  const int y1 = std::min(LastBelow(data.endY), H - 1);
  if (x1 >= x0) {
    if (x0 == 0 && x1 == W - 1)  // whole rows (a bucket fill): one contiguous block
      std::memset(marks + y0 * W, 0, static_cast<size_t>(y1 - y0 + 1) * W);
    else
      for (int j = y0; j <= y1; ++j) std::memset(marks + j * W + x0, 0, x1 - x0 + 1);
    rowLo_ = y0;
    rowHi_ = y1;
  }

  // The seed must lie on the canvas; a hit on the quad's top or right edge gives W or H.
  const float fx = data.from.x, fy = data.from.y;
  if (!(fx > -1 && fx < W && fy > -1 && fy < H)) return;
  const int sx = static_cast<int>(fx), sy = static_cast<int>(fy);
  if (sx < 0 || sy < 0 || sx >= W || sy >= H) return;
  rim_ = sink_ && lock_;
  if (rim_) outlineRim_.Begin(art, threshold_, {lo_, hi_, rowLo_, rowHi_}, sy * W + sx);
  LinearFill(sx, sy);
  Drain();
  if (rim_) outlineRim_.Send(*sink_);
}

void ScanlineFill::LinearFill(int x, int y) {
  Grow(x, y, -1, false);
}

int ScanlineFill::Grow(int x0, int y, int32_t parent, bool fresh) {
  const int W = art_.texWidth;
  const Color8* row = art_.Pixels + y * W;
  bool* mk = marks_ + y * W;
  mk[x0] = true;  // the seed is marked without an outline test

  // Within the cleared box, every run of paintable pixels between lo_ and hi_ is either wholly
  // marked or wholly unmarked: the marks start cleared and each fill marks the whole run it
  // enters (its scans stop only at outlines, lo_ and hi_, or at a mark, which by the same rule
  // lies in another run). So from a fresh seed (unmarked and paintable) inside those columns
  // the scans meet no mark and need only look for outlines. Any other seed, outside those
  // columns, on a row outside the box, or given by a caller, is scanned with the marks.
  const bool clear = fresh && x0 >= lo_ && x0 <= hi_ && y >= rowLo_ && y <= rowHi_;
  int L = x0, R = x0;
  if (x0 - 1 >= lo_) {
    L = (clear ? FindOutlineLeft(row, x0 - 1, lo_, threshold_)
               : FindOutlineOrMarkLeft(row, mk, x0 - 1, lo_, threshold_)) +
        1;
  }
  if (x0 + 1 <= hi_) {
    R = (clear ? FindOutline(row, x0 + 1, hi_ + 1, threshold_)
               : FindOutlineOrMark(row, mk, x0 + 1, hi_ + 1, threshold_)) -
        1;
  }
  std::memset(mk + L, 1, R - L + 1);

  const bool drawn = lock_ && lock_[y * W + x0] && sink_;
  if (drawn) {
    sink_->DrawLine(static_cast<float>(R + 1), static_cast<float>(L - 1), static_cast<float>(y),
                    static_cast<float>(y));
    // The row was just scanned to both ends: the rim notes them while they are at hand.
    if (rim_) outlineRim_.NoteSpanEnds(L, R, y);
  }
  ranges_.emplace_back(L, R, y);
  parents_.push_back(parent);
  drawn_.push_back(drawn);
  return R;
}

void ScanlineFill::Drain() {
  while (head_ < ranges_.size()) {
    const int32_t index = static_cast<int32_t>(head_);
    const FloodFillRange r = ranges_[head_];
    const int32_t parent = parents_[head_];
    const bool drawn = drawn_[head_];
    ++head_;
    if (r.StartX > r.EndX) continue;
    // The outline runs straight above and below a drawn span are its rim; the seed searches
    // step over them anyway and hand them on, while their rows are at hand.
    if (rim_ && drawn) {
      SeedNeighbours<true>(r, index, parent);
    } else {
      SeedNeighbours<false>(r, index, parent);
    }
  }
}

template <bool kRecordRim>
void ScanlineFill::SeedNeighbours(FloodFillRange r, int32_t index, int32_t parent) {
  const int W = art_.texWidth;
  const int y = r.Y;
  const int none = r.EndX + 1;
  // Walk x upward; at each x the row below is tried before the row above. Each fill marks
  // its whole span, so the next candidate of that row is searched after the span's end. The
  // span this one grew from is wholly marked: the searches step over its columns.
  SeedRow<kRecordRim> below{}, above{};
  int xb = none, xa = none;
  if (static_cast<float>(y) > data_.stY) {
    below = {art_.Pixels + (y - 1) * W, marks_ + (y - 1) * W, r.EndX, threshold_};
    below.outlines = {&outlineRim_, y - 1};
    if (parent >= 0 && ranges_[parent].Y == y - 1)
      below.skipLo = ranges_[parent].StartX, below.skipHi = ranges_[parent].EndX;
    xb = below.Next(r.StartX);
  }
  if (static_cast<float>(y) < data_.endY - 1) {
    above = {art_.Pixels + (y + 1) * W, marks_ + (y + 1) * W, r.EndX, threshold_};
    above.outlines = {&outlineRim_, y + 1};
    if (parent >= 0 && ranges_[parent].Y == y + 1)
      above.skipLo = ranges_[parent].StartX, above.skipHi = ranges_[parent].EndX;
    xa = above.Next(r.StartX);
  }
  while (xb <= r.EndX || xa <= r.EndX) {
    if (xb <= xa) {
      xb = below.Next(Grow(xb, y - 1, index, true) + 1);
    } else {
      xa = above.Next(Grow(xa, y + 1, index, true) + 1);
    }
  }
}

void AreaLock::ClearArea(const LineArt& art, bool* lock, int aX, int aY) {
  const int W = art.texWidth, H = art.texHeight;
  if (W <= 0 || H <= 0 || !art.Pixels || !lock) return;
  if (aY < 0 || aY >= H) return;
  if (aX == W) aX = W - 1;  // a hit on the right edge starts with the last column
  if (aX < 0 || aX >= W) return;
  const int t = paint::OutlineThreshold(art.tolerance);
  const Color8* seedRow = art.Pixels + aY * W;
  if (lock[aY * W + aX] || !paint::IsPaintable(seedRow[aX], t)) return;

  // Claims the whole run of paintable pixels through x on row y (runs end only at outlines
  // and edges, so a locked pixel is always part of a fully claimed run) and returns its right
  // end. `from` is the run whose neighbour row was being searched.
  auto claim = [&](int x, int y, const Run* from) {
    const Color8* row = art.Pixels + y * W;
    const int l = x > 0 ? FindOutlineLeft(row, x - 1, 0, t) + 1 : 0;
    const int r = FindOutline(row, x + 1, W, t) - 1;
    std::memset(lock + y * W + l, 1, r - l + 1);
    if (from)
      stack_.push_back({y, l, r, from->y, from->x0, from->x1});
    else
      stack_.push_back({y, l, r, -1, 0, -1});
    return r;
  };
  stack_.clear();
  claim(aX, aY, nullptr);
  while (!stack_.empty()) {
    const Run run = stack_.back();
    stack_.pop_back();
    for (int ny : {run.y - 1, run.y + 1}) {
      if (ny < 0 || ny >= H) continue;
      const Color8* row = art.Pixels + ny * W;
      const bool* lk = lock + ny * W;
      // The run this one was found from is locked: its columns need no look.
      const bool back = ny == run.fromY;
      const int skipLo = back ? run.fromX0 : 0, skipHi = back ? run.fromX1 : -1;
      int x = NextSeed(row, lk, run.x0, run.x1, t, skipLo, skipHi);
      while (x <= run.x1) x = NextSeed(row, lk, claim(x, ny, &run) + 1, run.x1, t, skipLo, skipHi);
    }
  }
}
