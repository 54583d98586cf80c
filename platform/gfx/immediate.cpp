// Immediate mode's matrices and vertex-by-vertex primitives; the span geometry is in
// immediate_spans.cpp.
#include "platform/gfx/immediate.h"

#include <vector>

#include "platform/gfx/gl_internal.h"
#include "platform/gfx/graphics.h"
#include "platform/gfx/immediate_state.h"
#include "platform/gfx/material.h"
#include "platform/gfx/vertex_stream.h"

namespace engine::Immediate {

namespace detail {

// Built on first use and shared with DrawSpans, which refills the same vertex and index lists, so
// a DrawSpans between Begin and End would discard the vertices given so far.
State& state() {
  static State s;
  return s;
}

namespace {

Material& VertexColorMaterial() {
  static Material m = [] {
    Material mat;
    mat.SetName("VertexColor");
    return mat;
  }();
  return m;
}

}  // namespace

// Lines are moved up by half a pixel of the viewport, so that a line at an integer pixel y runs
// through the centres of row y instead of along the edge between two rows, where GPUs disagree.
bool Prepare(bool lines) {
  State& s = state();
  Mat4 mvp = s.projection * s.modelView;
  if (lines) {
    GLint viewport[4] = {0, 0, 1, 1};
    glGetIntegerv(GL_VIEWPORT, viewport);
    // Clip space is 2 units tall, so half a pixel is 1 / height: 0.005 for a viewport 200 high.
    // Multiplying from the left applies the shift after the projection, whatever the matrices are.
    if (viewport[3] > 0) mvp = Mat4::Translation({0, 1.f / viewport[3], 0}) * mvp;
  }
  if (Material::RebindActivePass()) {
    Material::activePass()->ApplyMatrices(mvp, s.modelView);
    return true;
  }
  return VertexColorMaterial().Use(mvp, s.modelView);
}

}  // namespace detail

using detail::state;
using detail::Prepare;
using detail::State;

void PushMatrix() {
  // Both matrices go on the stack as one pair, projection first; PopMatrix reads them back in that
  // order.
  state().stack.emplace_back(state().projection, state().modelView);
}

void PopMatrix() {
  State& s = state();
  if (s.stack.empty()) return;  // unbalanced pop: keep the current matrices
  s.projection = s.stack.back().first;
  s.modelView = s.stack.back().second;
  s.stack.pop_back();
}

void LoadPixelMatrix(float left, float right, float bottom, float top) {
  State& s = state();
  s.projection = Mat4::Ortho(left, right, bottom, top, -1, 1);
  s.modelView = Mat4::Identity();
  // DrawSpans derives uv from these two: with left 0 and right 200, a corner at x = 50 gets u =
  // 0.25.
  s.pixelOrigin = {left, bottom};
  s.pixelExtent = {right - left, top - bottom};
}

void LoadPixelMatrix() {
  LoadPixelMatrix(0, static_cast<float>(Graphics::activeWidth()), 0,
                  static_cast<float>(Graphics::activeHeight()));
}

void LoadOrtho() {
  LoadPixelMatrix(0, 1, 0, 1);
}
void LoadIdentity() {
  state().modelView = Mat4::Identity();
}
void MultMatrix(const Mat4& m) {
  // The new matrix acts on vertices first, then the model-view that was there before.
  state().modelView = state().modelView * m;
}
void LoadProjectionMatrix(const Mat4& m) {
  state().projection = m;
}
Mat4 modelView() {
  return state().modelView;
}
Mat4 projection() {
  return state().projection;
}

void Begin(Mode mode) {
  State& s = state();
  s.mode = mode;
  s.building = true;
  // A second Begin without End drops the vertices collected so far; colour and uv carry over.
  s.vertices.clear();
}

void Color(ColorF c) {
  state().color = c;
}
void TexCoord(Vec2 uv) {
  state().uv = uv;
}
void Vertex3(float x, float y, float z) {
  Vertex({x, y, z});
}

void Vertex(Vec3 v) {
  State& s = state();
  if (!s.building) return;
  // Colour and uv are copied now, so they must be set before the vertex they belong to.
  s.vertices.push_back({v, s.uv, s.color});
}

void End() {
  State& s = state();
  if (!s.building) return;
  s.building = false;
  size_t n = s.vertices.size();
  Primitive mode = Primitive::Lines;
  size_t usable = n;
  switch (s.mode) {
    case Lines:
      // An odd last vertex has no partner and is dropped: 7 vertices draw 3 lines.
      usable = n - n % 2;
      break;
    case LineStrip:
      mode = Primitive::LineStrip;
      usable = n >= 2 ? n : 0;
      break;
    case Triangles:
      mode = Primitive::Triangles;
      usable = n - n % 3;
      break;
    case TriangleStrip:
      mode = Primitive::TriangleStrip;
      usable = n >= 3 ? n : 0;
      break;
    case Quads:
      mode = Primitive::Triangles;
      usable = n - n % 4;
      break;
  }
  // Quads count as triangles here, so they are not shifted by half a pixel as lines are.
  if (usable == 0 || !Prepare(mode == Primitive::Lines || mode == Primitive::LineStrip)) return;
  std::span<const engine::Vertex> verts(s.vertices.data(), usable);
  if (s.mode == Quads) {
    // Each quad is split along its first-to-third corner diagonal, so corners must go round the
    // outline; the second quad gives 4, 5, 6, 4, 6, 7.
    s.indices.clear();
    for (uint32_t q = 0; q < usable; q += 4)
      s.indices.insert(s.indices.end(), {q, q + 1, q + 2, q, q + 2, q + 3});
    VertexStream::Draw(mode, verts, s.indices);
  } else {
    VertexStream::Draw(mode, verts);
  }
}

void Reset() {
  State& s = state();
  s = State{};
  Material::ClearActivePass();
}

}  // namespace engine::Immediate
