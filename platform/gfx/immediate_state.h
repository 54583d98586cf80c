// The state immediate-mode drawing keeps between calls, shared by the primitives
// (immediate.cpp) and the span geometry (immediate_spans.cpp). Private to platform/gfx.
#pragma once

#include <utility>
#include <vector>

#include "platform/gfx/immediate.h"
#include "platform/gfx/vertex_stream.h"

namespace engine::Immediate::detail {

struct State {
  Mat4 projection;
  Mat4 modelView;
  std::vector<std::pair<Mat4, Mat4>> stack;
  Mode mode = Lines;
  bool building = false;
  ColorF color = ColorF::White();
  Vec2 uv;
  Vec2 pixelExtent{1, 1};  // right - left, top - bottom of the last pixel matrix
  Vec2 pixelOrigin{0, 0};
  std::vector<engine::Vertex> vertices;
  std::vector<uint32_t> indices;
};

State& state();

// Uses the active pass (or plain vertex colours) with the current matrices; lines are moved
// up by half a viewport pixel (see immediate.h). False when nothing can be drawn.
bool Prepare(bool lines);

}  // namespace engine::Immediate::detail
