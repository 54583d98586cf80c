// Pinch zoom and pan of the painting quad, as pure functions of world positions. The quad at
// 1x (its frame) is where the painting screen laid it out; a view is the quad's position and a
// zoom from 1 to kMaxZoom. During a pinch the canvas point under the fingers' first midpoint
// stays under their current midpoint, and the zoom follows the fingers' spread. A view is
// always clamped so that the zoomed quad covers the whole area the quad covers at 1x: the
// picture never slides away from the drawing area, and at 1x it sits exactly where it was.
#pragma once

#include "platform/core/vec.h"

namespace paint {

inline constexpr float kMaxZoom = 4;

struct QuadFrame {
  engine::Vec2 position;            // world position at 1x
  engine::Vec2 scale{1, 1};         // local scale at 1x
  engine::Vec2 localMin, localMax;  // the mesh's bounds in local space
};

struct PinchView {
  float zoom = 1;
  engine::Vec2 position;  // world position of the quad
};

PinchView ClampView(const QuadFrame& q, PinchView v);

// The view for fingers now at a and b, for a pinch that began at a0 and b0 on view `start`.
// Fingers that began on one point change only the pan.
PinchView Pinch(const QuadFrame& q, const PinchView& start, engine::Vec2 a0, engine::Vec2 b0,
                engine::Vec2 a, engine::Vec2 b);

}  // namespace paint
