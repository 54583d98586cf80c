#include "platform/gfx/line_renderer.h"

#include <algorithm>
#include <cfloat>

#include "platform/core/scene_object.h"
#include "platform/gfx/vertex_stream.h"

namespace engine {

void LineRenderer::SetPositionCount(int count) {
  positions_.resize(static_cast<size_t>(std::max(count, 0)));
}

void LineRenderer::SetPosition(int index, Vec3 position) {
  if (index >= 0 && index < positionCount()) positions_[static_cast<size_t>(index)] = position;
}

Vec3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) return {};
  return positions_[static_cast<size_t>(index)];
}

void LineRenderer::SetPositions(std::span<const Vec3> positions) {
  size_t n = std::min(positions.size(), positions_.size());
  std::copy_n(positions.begin(), n, positions_.begin());
}

std::vector<Vertex> LineRenderer::BuildStrip(Vec3 viewForward) const {
  std::vector<Vertex> strip;
  if (positions_.size() < 2) return strip;
  Mat4 toWorld = useWorldSpace ? Mat4::Identity() : object().localToWorld();
  std::vector<Vec3> pts;
  pts.reserve(positions_.size());
  for (const Vec3& p : positions_) {
    Vec3 w = toWorld.TransformPoint(p);
    // Repeated points give no direction; drop them so every joint has one.
    if (pts.empty() || Vec3::Distance(pts.back(), w) > 1e-6f) pts.push_back(w);
  }
  if (pts.size() < 2) return strip;
  std::vector<float> along(pts.size(), 0);
  for (size_t i = 1; i < pts.size(); ++i)
    along[i] = along[i - 1] + Vec3::Distance(pts[i - 1], pts[i]);
  float total = along.back() > 0 ? along.back() : 1;
  auto sideOf = [&](Vec3 dir) {
    Vec3 s = Vec3::Cross(viewForward, dir);
    float len = s.Length();
    return len > 0 ? s / len : Vec3{0, 1, 0};
  };
  strip.reserve(pts.size() * 2);
  for (size_t i = 0; i < pts.size(); ++i) {
    Vec3 in = i > 0 ? pts[i] - pts[i - 1] : pts[1] - pts[0];
    Vec3 out = i + 1 < pts.size() ? pts[i + 1] - pts[i] : in;
    Vec3 sIn = sideOf(in), sOut = sideOf(out);
    Vec3 miter = sIn + sOut;
    float len = miter.Length();
    miter = len > 1e-6f ? miter / len : sOut;
    // Longer offset at a bend keeps the width; capped for near reversals.
    float scale = 1 / std::max(Vec3::Dot(miter, sOut), 0.5f);
    float t = along[i] / total;
    float half = 0.5f * (startWidth + (endWidth - startWidth) * t) * scale;
    ColorF c = ColorF::Lerp(startColor, endColor, t);
    strip.push_back({pts[i] + miter * half, {t, 1}, c});
    strip.push_back({pts[i] - miter * half, {t, 0}, c});
  }
  return strip;
}

Bounds LineRenderer::bounds() const {
  if (positions_.empty()) return {object().position(), {}};
  Mat4 toWorld = useWorldSpace ? Mat4::Identity() : object().localToWorld();
  Vec3 lo{FLT_MAX, FLT_MAX, FLT_MAX}, hi{-FLT_MAX, -FLT_MAX, -FLT_MAX};
  for (const Vec3& p : positions_) {
    Vec3 w = toWorld.TransformPoint(p);
    lo = {std::min(lo.x, w.x), std::min(lo.y, w.y), std::min(lo.z, w.z)};
    hi = {std::max(hi.x, w.x), std::max(hi.y, w.y), std::max(hi.z, w.z)};
  }
  return Bounds::FromMinMax(lo, hi);
}

void LineRenderer::Render(const RenderContext& context) {
  // The camera looks along right x up (its +z).
  Vec3 forward = Vec3::Cross(context.right, context.up);
  std::vector<Vertex> strip = BuildStrip(forward);
  if (strip.empty()) return;
  if (drawMaterial().Use(context.viewProjection))
    VertexStream::Draw(Primitive::TriangleStrip, strip);
}

void LineRenderer::Reflect(FieldVisitor& v) {
  Renderer::Reflect(v);
  v.Field("startColor", startColor);
  v.Field("endColor", endColor);
  v.Field("startWidth", startWidth);
  v.Field("endWidth", endWidth);
  v.Field("useWorldSpace", useWorldSpace);
}

}  // namespace engine
