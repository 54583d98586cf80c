/*
 * Turns a list of points into camera-facing triangles and draws them. Render gets the view
 * direction from the camera axes and picks a builder: BuildStrip makes one mitred strip,
 * BuildRound an indexed mesh with arcs at joints and ends. Both start with WorldPoints, which
 * moves the points to world space, drops repeats and gives each point its fraction of the length;
 * width, colour and texture u follow from that fraction. Geometry is rebuilt on each Render call,
 * so the setters need not mark anything as changed.
 */
#include "platform/gfx/line_renderer.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "platform/core/scene_object.h"
#include "platform/gfx/vertex_stream.h"

namespace engine {

void LineRenderer::SetPositionCount(int count) {
  // A negative count is clamped first; cast to size_t directly, -1 would become a huge size.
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

float LineRenderer::WorldPoints(std::vector<Vec3>& pts, std::vector<float>& along) const {
  pts.clear();
  along.clear();
  Mat4 toWorld = useWorldSpace ? Mat4::Identity() : object().localToWorld();
  pts.reserve(positions_.size());
  for (const Vec3& p : positions_) {
    // Repeats are judged after the transform, so points that it brings together are dropped too.
    Vec3 w = toWorld.TransformPoint(p);
    // Repeated points give no direction; drop them so every joint has one.
    if (pts.empty() || Vec3::Distance(pts.back(), w) > 1e-6f) pts.push_back(w);
  }
  // Holds running distances first, then fractions: points at x = 0, 1 and 4 give 0, 1, 4, then 0,
  // 0.25, 1 with a total of 4.
  along.assign(pts.size(), 0);
  for (size_t i = 1; i < pts.size(); ++i)
    along[i] = along[i - 1] + Vec3::Distance(pts[i - 1], pts[i]);
  // The fallback of 1 avoids a division by zero when fewer than two points remain.
  float total = !along.empty() && along.back() > 0 ? along.back() : 1;
  for (float& a : along) a /= total;
  return total;
}

float LineRenderer::TextureU(float along, float length) const {
  return tileTexture && startWidth > 0 ? along * length / startWidth : along;
}

namespace {
// Unit vector perpendicular to both the view and the segment. A segment along the view axis has no
// such side, so a fixed one avoids dividing by zero.
Vec3 SideOf(Vec3 viewForward, Vec3 dir) {
  Vec3 s = Vec3::Cross(viewForward, dir);
  float len = s.Length();
  return len > 0 ? s / len : Vec3{0, 1, 0};
}

// a turned by angle radians about the view axis (a is perpendicular to it).
Vec3 Turn(Vec3 a, Vec3 axis, float angle) {
  return a * std::cos(angle) + Vec3::Cross(axis, a) * std::sin(angle);
}
}  // namespace

std::vector<Vertex> LineRenderer::BuildStrip(Vec3 viewForward) const {
  std::vector<Vertex> strip;
  if (positions_.size() < 2) return strip;
  std::vector<Vec3> pts;
  std::vector<float> along;
  const float length = WorldPoints(pts, along);
  if (pts.size() < 2) return strip;
  strip.reserve(pts.size() * 2);
  for (size_t i = 0; i < pts.size(); ++i) {
    // An end point has only one segment and uses it for both directions, which cuts the end
    // square.
    Vec3 in = i > 0 ? pts[i] - pts[i - 1] : pts[1] - pts[0];
    Vec3 out = i + 1 < pts.size() ? pts[i + 1] - pts[i] : in;
    Vec3 sIn = SideOf(viewForward, in), sOut = SideOf(viewForward, out);
    Vec3 miter = sIn + sOut;
    float len = miter.Length();
    // On a full reversal the two sides cancel out, and the outgoing side stands in.
    miter = len > 1e-6f ? miter / len : sOut;
    // Longer offset at a bend keeps the width; capped for near reversals.
    float scale = 1 / std::max(Vec3::Dot(miter, sOut), 0.5f);
    float t = along[i];
    // At a right-angle bend the dot product is about 0.71, so scale is about 1.41; the floor of
    // 0.5 stops it at 2.
    float half = 0.5f * (startWidth + (endWidth - startWidth) * t) * scale;
    ColorF c = ColorF::Lerp(startColor, endColor, t);
    const float u = TextureU(t, length);
    strip.push_back({pts[i] + miter * half, {u, 1}, c});
    strip.push_back({pts[i] - miter * half, {u, 0}, c});
  }
  return strip;
}

void LineRenderer::BuildRound(Vec3 viewForward, std::vector<Vertex>& vertices,
                              std::vector<uint32_t>& indices) const {
  vertices.clear();
  indices.clear();
  if (positions_.size() < 2) return;
  std::vector<Vec3> pts;
  std::vector<float> along;
  const float length = WorldPoints(pts, along);
  if (pts.size() < 2) return;
  const size_t n = pts.size();
  auto halfAt = [&](size_t i) { return 0.5f * (startWidth + (endWidth - startWidth) * along[i]); };
  auto colorAt = [&](size_t i) { return ColorF::Lerp(startColor, endColor, along[i]); };
  auto uAt = [&](size_t i) { return TextureU(along[i], length); };
  auto add = [&](Vec3 p, Vec2 uv, ColorF c) {
    vertices.push_back({p, uv, c});
    return static_cast<uint32_t>(vertices.size() - 1);
  };
  // A fan around point i from side `from` turning by `angle` in `steps` slices.
  auto fan = [&](size_t i, Vec3 from, float angle, int steps) {
    const float u = uAt(i), half = halfAt(i);
    const ColorF c = colorAt(i);
    // A fan has its own steps + 2 vertices: this centre and steps + 1 on the rim.
    const uint32_t centre = add(pts[i], {u, 0.5f}, c);
    uint32_t prev = add(pts[i] + from * half, {u, 1}, c);
    for (int k = 1; k <= steps; ++k) {
      // Each rim point is turned from the starting side, not from the previous point, so rounding
      // errors do not build up.
      Vec3 side = Turn(from, viewForward, angle * static_cast<float>(k) / steps);
      uint32_t next = add(pts[i] + side * half, {u, 1}, c);
      indices.insert(indices.end(), {centre, prev, next});
      prev = next;
    }
  };
  const float pi = 3.14159265f;
  for (size_t i = 0; i + 1 < n; ++i) {
    const Vec3 side = SideOf(viewForward, pts[i + 1] - pts[i]);
    const uint32_t a = add(pts[i] + side * halfAt(i), {uAt(i), 1}, colorAt(i));
    const uint32_t b = add(pts[i] - side * halfAt(i), {uAt(i), 0}, colorAt(i));
    const uint32_t c = add(pts[i + 1] + side * halfAt(i + 1), {uAt(i + 1), 1}, colorAt(i + 1));
    const uint32_t d = add(pts[i + 1] - side * halfAt(i + 1), {uAt(i + 1), 0}, colorAt(i + 1));
    // The two triangles share the edge b-c.
    indices.insert(indices.end(), {a, b, c, b, d, c});
  }
  // Joints: the two segment quads meet on the inner side; the wedge left open on the outer
  // side is filled, so nothing is covered twice there.
  for (size_t i = 1; i + 1 < n; ++i) {
    const Vec3 sIn = SideOf(viewForward, pts[i] - pts[i - 1]);
    const Vec3 sOut = SideOf(viewForward, pts[i + 1] - pts[i]);
    // A positive dot product means the line bends towards sIn, so the outer side is the opposite
    // one. Viewed along +z, going +x then +y gives sIn = +y and sign -1; the arc then runs from -y
    // to +x, a turn of +90 degrees.
    const float sign = Vec3::Dot(sIn, pts[i + 1] - pts[i]) > 0 ? -1.f : 1.f;
    const Vec3 from = sIn * sign, to = sOut * sign;
    const float angle =
        std::atan2(Vec3::Dot(Vec3::Cross(from, to), viewForward), Vec3::Dot(from, to));
    if (std::fabs(angle) < 1e-4f) continue;
    // With caps but no corner vertices, one slice still closes the wedge as a bevel.
    fan(i, from, angle, std::max(numCornerVertices, 1));
  }
  // Caps: half-discs behind the first point and beyond the last.
  if (numCapVertices > 0) {
    // A positive turn from the side vector sweeps backwards along the line, so the last cap starts
    // from the negated side to sweep forwards.
    fan(0, SideOf(viewForward, pts[1] - pts[0]), pi, numCapVertices + 1);
    fan(n - 1, -SideOf(viewForward, pts[n - 1] - pts[n - 2]), pi, numCapVertices + 1);
  }
}

Bounds LineRenderer::bounds() const {
  if (positions_.empty()) return {object().position(), {}};
  Mat4 toWorld = useWorldSpace ? Mat4::Identity() : object().localToWorld();
  // Starts inside out so that the first point sets both corners; the early return keeps an empty
  // line from returning this box.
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
  if (numCornerVertices > 0 || numCapVertices > 0) {
    // The member buffers keep their capacity between calls, which saves allocating on each draw.
    BuildRound(forward, vertices_, indices_);
    if (indices_.empty()) return;
    // The vertices are already in world space, so the view-projection alone is passed and the
    // object matrix stays identity.
    if (drawMaterial().Use(context.viewProjection))
      VertexStream::Draw(Primitive::Triangles, vertices_, indices_);
    return;
  }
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
  v.Field("numCornerVertices", numCornerVertices);
  v.Field("numCapVertices", numCapVertices);
  v.Field("tileTexture", tileTexture);
}

}  // namespace engine
