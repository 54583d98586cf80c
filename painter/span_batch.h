// SpanBatch: collects the spans of one painted segment and draws them all in one GPU call.
// The fill hands each span over as a line from (x + 1, y) to (x2, y2); the batch turns it into
// exactly the pixels such a line covers under the immediate-mode line rule (row y, columns
// min .. max - 1 of the two x ends), clipped to the canvas. The outline rim comes as pixel runs
// and is drawn with the spans.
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
  void DrawRim(int first, int last, int y) override;
  // Draws every collected span with the active material pass, as one draw call, then the rim
  // as another.
  void Draw() const;

  std::span<const engine::Immediate::Span> spans() const { return spans_; }
  std::span<const engine::Immediate::Span> rims() const { return rims_; }

private:
  std::vector<engine::Immediate::Span> spans_;  // reused between segments
  // The outline rim, drawn after the spans; Draw joins it into runs in place.
  mutable std::vector<engine::Immediate::Span> rims_;
  int width_ = 0;
  int height_ = 0;
};
