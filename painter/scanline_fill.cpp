#include "painter/scanline_fill.h"

#include <cmath>
#include <cstring>

#include "painter/outline_scan.h"

using engine::Color8;
using paint::FindOutline;
using paint::FindOutlineLeft;
using paint::FindPaintable;

namespace {
// Last index in [lo, hi] holding true, or lo - 1.
int LastMarked(const bool* marks, int lo, int hi) {
  if (hi < lo) return lo - 1;
  const void* p = memrchr(marks + lo, 1, static_cast<size_t>(hi - lo + 1));
  return p ? static_cast<int>(static_cast<const bool*>(p) - marks) : lo - 1;
}

// First index in [lo, hi] holding true, or hi + 1.
int FirstMarked(const bool* marks, int lo, int hi) {
  if (hi < lo) return hi + 1;
  const void* p = std::memchr(marks + lo, 1, static_cast<size_t>(hi - lo + 1));
  return p ? static_cast<int>(static_cast<const bool*>(p) - marks) : hi + 1;
}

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
}  // namespace

bool ScanlineFill::CheckPixel(const LineArt& art, int i) {
  const Color8 p = art.Pixels[i];
  return static_cast<float>(p.r) >= art.tolerance || static_cast<float>(p.g) >= art.tolerance ||
         static_cast<float>(p.b) >= art.tolerance;
}

bool ScanlineFill::Paintable(int x, int y) const {
  return paint::IsPaintable(art_.Pixels[y * art_.texWidth + x], threshold_);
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
  head_ = 0;
  const int W = art.texWidth, H = art.texHeight;
  if (W <= 0 || H <= 0 || !art.Pixels || !marks) return;

  // Reset the marks over the box: columns from (int) stX while below endX, rows likewise.
  const int x0 = static_cast<int>(data.stX), y0 = static_cast<int>(data.stY);
  const int x1 = std::min(LastBelow(data.endX), W - 1);
  const int y1 = std::min(LastBelow(data.endY), H - 1);
  if (x1 >= x0)
    for (int j = y0; j <= y1; ++j) std::memset(marks + j * W + x0, 0, x1 - x0 + 1);

  // The seed must lie on the canvas; a hit on the quad's top or right edge gives W or H.
  const float fx = data.from.x, fy = data.from.y;
  if (!(fx > -1 && fx < W && fy > -1 && fy < H)) return;
  const int sx = static_cast<int>(fx), sy = static_cast<int>(fy);
  if (sx < 0 || sy < 0 || sx >= W || sy >= H) return;
  LinearFill(sx, sy);
  Drain();
}

void ScanlineFill::LinearFill(int x0, int y) {
  const int W = art_.texWidth;
  const Color8* row = art_.Pixels + y * W;
  bool* mk = marks_ + y * W;
  mk[x0] = true;  // the seed is marked without an outline test

  // Left scan: moves to x - 1 while x - 1 > stX, unmarked and paintable.
  const int lo = static_cast<int>(std::floor(data_.stX)) + 1;
  int L = x0;
  if (x0 - 1 >= lo) {
    const int outline = FindOutlineLeft(row, x0 - 1, lo, threshold_);
    const int marked = LastMarked(mk, outline + 1, x0 - 1);
    L = std::max(outline, marked) + 1;
  }
  // Right scan: moves to x + 1 while x + 1 < endX, unmarked and paintable.
  const int hi = std::min(LastBelow(data_.endX), W - 1);
  int R = x0;
  if (x0 + 1 <= hi) {
    const int outline = FindOutline(row, x0 + 1, hi + 1, threshold_);
    const int marked = FirstMarked(mk, x0 + 1, outline - 1);
    R = std::min(outline, marked) - 1;
  }
  if (L < x0) std::memset(mk + L, 1, x0 - L);
  if (R > x0) std::memset(mk + x0 + 1, 1, R - x0);

  if (lock_ && lock_[y * W + x0] && sink_) {
    sink_->DrawLine(static_cast<float>(R + 1), static_cast<float>(L - 1), static_cast<float>(y),
                    static_cast<float>(y));
  }
  ranges_.emplace_back(L, R, y);
}

int ScanlineFill::NextSeed(int x, int end, int y) const {
  const Color8* row = art_.Pixels + y * art_.texWidth;
  const bool* mk = marks_ + y * art_.texWidth;
  while (x <= end) {
    if (mk[x]) {
      x = FirstUnmarked(mk, x, end);
      continue;
    }
    if (paint::IsPaintable(row[x], threshold_)) return x;
    x = FindPaintable(row, x + 1, end + 1, threshold_);
  }
  return end + 1;
}

void ScanlineFill::Drain() {
  while (head_ < ranges_.size()) {
    const FloodFillRange r = ranges_[head_++];
    if (r.StartX > r.EndX) continue;
    const int y = r.Y;
    const bool below = static_cast<float>(y) > data_.stY;
    const bool above = static_cast<float>(y) < data_.endY - 1;
    const int none = r.EndX + 1;
    // Walk x upward; at each x the row below is tried before the row above. Each fill marks
    // its whole span, so the next candidate of that row is searched after it.
    int xb = below ? NextSeed(r.StartX, r.EndX, y - 1) : none;
    int xa = above ? NextSeed(r.StartX, r.EndX, y + 1) : none;
    while (xb <= r.EndX || xa <= r.EndX) {
      if (xb <= xa) {
        LinearFill(xb, y - 1);
        xb = NextSeed(xb + 1, r.EndX, y - 1);
      } else {
        LinearFill(xa, y + 1);
        xa = NextSeed(xa + 1, r.EndX, y + 1);
      }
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
  // and edges, so a locked pixel is always part of a fully claimed run).
  auto claim = [&](int x, int y) {
    const Color8* row = art.Pixels + y * W;
    const int l = x > 0 ? FindOutlineLeft(row, x - 1, 0, t) + 1 : 0;
    const int r = FindOutline(row, x + 1, W, t) - 1;
    std::memset(lock + y * W + l, 1, r - l + 1);
    stack_.push_back({y, l, r});
  };
  stack_.clear();
  claim(aX, aY);
  while (!stack_.empty()) {
    const Run run = stack_.back();
    stack_.pop_back();
    for (int ny : {run.y - 1, run.y + 1}) {
      if (ny < 0 || ny >= H) continue;
      const Color8* row = art.Pixels + ny * W;
      const bool* lk = lock + ny * W;
      int x = run.x0;
      while (x <= run.x1) {
        if (lk[x]) {
          x = FirstUnmarked(lk, x, run.x1);
        } else if (!paint::IsPaintable(row[x], t)) {
          x = FindPaintable(row, x + 1, run.x1 + 1, t);
        } else {
          claim(x, ny);
          x = stack_.back().x1 + 1;
        }
      }
    }
  }
}
