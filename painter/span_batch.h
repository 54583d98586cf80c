// SpanBatch: collects the spans of one painted segment and draws them all in one GPU call.
// The fill hands each span over as a line from (x + 1, y) to (x2, y2); the batch turns it into
// exactly the pixels such a line covers under the immediate-mode line rule (row y, columns
// min .. max - 1 of the two x ends), clipped to the canvas.
#pragma once

#include <span>
#include <vector>

#include "painter/scanline_fill.h"
#include "platform/gfx/immediate.h"

class SpanBatch : public SpanSink {
public:
  // Starts a new segment on a canvas of width x height pixels: drops the collected spans.
  void Begin(int width, int height);
  void DrawLine(float x, float x2, float y, float y2) override;
  // Draws every collected span with the active material pass, as one draw call.
  void Draw() const;

  std::span<const engine::Immediate::Span> spans() const { return spans_; }

private:
  std::vector<engine::Immediate::Span> spans_;  // reused between segments
  int width_ = 0;
  int height_ = 0;
};
