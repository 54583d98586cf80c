#include "painter/pinch_zoom.h"

#include <algorithm>
#include <cmath>

namespace paint {
namespace {
float Length(engine::Vec2 v) {
  return std::sqrt(v.x * v.x + v.y * v.y);
}
// The clamp of one axis: the zoomed extent [p + s * lo, p + s * hi] must hold the 1x extent.
float ClampAxis(float p, float s, float baseP, float baseS, float lo, float hi) {
  const float a = std::min(lo, hi), b = std::max(lo, hi);
  const float least = baseP + baseS * b - s * b;  // right (top) edge not inside
  const float most = baseP + baseS * a - s * a;   // left (bottom) edge not inside
  return least <= most ? std::clamp(p, least, most) : baseP;
}
}  // namespace

PinchView ClampView(const QuadFrame& q, PinchView v) {
  if (!(v.zoom >= 1)) v.zoom = 1;  // NaN too
  v.zoom = std::min(v.zoom, kMaxZoom);
  const float sx = q.scale.x * v.zoom, sy = q.scale.y * v.zoom;
  v.position.x = ClampAxis(v.position.x, sx, q.position.x, q.scale.x, q.localMin.x, q.localMax.x);
  v.position.y = ClampAxis(v.position.y, sy, q.position.y, q.scale.y, q.localMin.y, q.localMax.y);
  return v;
}

PinchView Pinch(const QuadFrame& q, const PinchView& start, engine::Vec2 a0, engine::Vec2 b0,
                engine::Vec2 a, engine::Vec2 b) {
  const float spread0 = Length(b0 - a0), spread = Length(b - a);
  PinchView v;
  v.zoom = spread0 > 0 ? start.zoom * spread / spread0 : start.zoom;
  v.zoom = std::clamp(v.zoom, 1.f, kMaxZoom);
  const engine::Vec2 m0 = (a0 + b0) * 0.5f, m = (a + b) * 0.5f;
  // The local point under the first midpoint, kept under the current one.
  const float s0x = q.scale.x * start.zoom, s0y = q.scale.y * start.zoom;
  const engine::Vec2 local{(m0.x - start.position.x) / s0x, (m0.y - start.position.y) / s0y};
  v.position = {m.x - q.scale.x * v.zoom * local.x, m.y - q.scale.y * v.zoom * local.y};
  return ClampView(q, v);
}

}  // namespace paint
