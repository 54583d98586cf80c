#include "painter/span_batch.h"

#include <algorithm>
#include <cmath>

void SpanBatch::Begin(int width, int height) {
  spans_.clear();
  rims_.clear();
  width_ = width;
  height_ = height;
}

void SpanBatch::DrawLine(float x, float x2, float y, float y2) {
  // The fill only draws horizontal lines at integer rows; anything else is not a span.
  if (y != y2 || !std::isfinite(x) || !std::isfinite(x2) || !std::isfinite(y)) return;
  const float a = x + 1, b = x2;
  const float row = std::floor(y);
  if (row < 0 || row >= static_cast<float>(height_)) return;
  // Columns min .. max - 1, clipped to the canvas (computed in float: the ends may lie far out).
  const float first = std::max(std::floor(std::min(a, b)), 0.f);
  const float last = std::min(std::floor(std::max(a, b)) - 1, static_cast<float>(width_ - 1));
  if (first > last) return;
  spans_.push_back({static_cast<int>(row), static_cast<int>(first), static_cast<int>(last)});
}

void SpanBatch::Draw() const {
  engine::Immediate::DrawSpans(spans_);
  // The rim's pixels are each sent once, in the order they were traced: joined into whole runs
  // per row and drawn on their own. Spans that abut within one batch (a rim run ending where a
  // span's line begins) have left a pixel between them uncovered.
  std::sort(rims_.begin(), rims_.end(),
            [](const engine::Immediate::Span& a, const engine::Immediate::Span& b) {
              return a.y != b.y ? a.y < b.y : a.x0 < b.x0;
            });
  size_t kept = 0;
  for (const engine::Immediate::Span& r : rims_) {
    if (kept > 0 && rims_[kept - 1].y == r.y && rims_[kept - 1].x1 + 1 >= r.x0)
      rims_[kept - 1].x1 = std::max(rims_[kept - 1].x1, r.x1);
    else
      rims_[kept++] = r;
  }
  rims_.resize(kept);
  engine::Immediate::DrawSpans(rims_);
}

void SpanBatch::DrawRim(int first, int last, int y) {
  if (y < 0 || y >= height_) return;
  first = std::max(first, 0);
  last = std::min(last, width_ - 1);
  if (first <= last) rims_.push_back({y, first, last});
}
