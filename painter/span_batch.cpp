#include "painter/span_batch.h"

#include <algorithm>
#include <cmath>

void SpanBatch::Begin(int width, int height) {
  spans_.clear();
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
}
