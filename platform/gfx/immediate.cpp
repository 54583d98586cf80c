#include "platform/gfx/immediate.h"

#include <algorithm>
#include <vector>

#include "platform/gfx/graphics.h"
#include "platform/gfx/material.h"
#include "platform/gfx/vertex_stream.h"

namespace engine::GL {

namespace {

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

State& state() {
  static State s;
  return s;
}

Material& VertexColorMaterial() {
  static Material m = [] {
    Material mat;
    mat.SetName("VertexColor");
    return mat;
  }();
  return m;
}

// Uses the active pass (or plain vertex colours) with the current matrices. Lines are moved
// up by half a pixel of the viewport, so that a line at an integer pixel y runs through the
// centres of row y instead of along the edge between two rows, where GPUs disagree.
bool Prepare(bool lines) {
  State& s = state();
  Mat4 mvp = s.projection * s.modelView;
  if (lines) {
    GLint viewport[4] = {0, 0, 1, 1};
    glGetIntegerv(GL_VIEWPORT, viewport);
    if (viewport[3] > 0) mvp = Mat4::Translation({0, 1.f / viewport[3], 0}) * mvp;
  }
  if (Material::RebindActivePass()) {
    Material::activePass()->ApplyMatrices(mvp, s.modelView);
    return true;
  }
  return VertexColorMaterial().Use(mvp, s.modelView);
}

}  // namespace

void PushMatrix() {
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
  s.vertices.push_back({v, s.uv, s.color});
}

void End() {
  State& s = state();
  if (!s.building) return;
  s.building = false;
  size_t n = s.vertices.size();
  GLenum mode = GL_LINES;
  size_t usable = n;
  switch (s.mode) {
    case Lines:
      usable = n - n % 2;
      break;
    case LineStrip:
      mode = GL_LINE_STRIP;
      usable = n >= 2 ? n : 0;
      break;
    case Triangles:
      mode = GL_TRIANGLES;
      usable = n - n % 3;
      break;
    case TriangleStrip:
      mode = GL_TRIANGLE_STRIP;
      usable = n >= 3 ? n : 0;
      break;
    case Quads:
      mode = GL_TRIANGLES;
      usable = n - n % 4;
      break;
  }
  if (usable == 0 || !Prepare(mode == GL_LINES || mode == GL_LINE_STRIP)) return;
  std::span<const engine::Vertex> verts(s.vertices.data(), usable);
  if (s.mode == Quads) {
    s.indices.clear();
    for (uint32_t q = 0; q < usable; q += 4)
      s.indices.insert(s.indices.end(), {q, q + 1, q + 2, q, q + 2, q + 3});
    VertexStream::Draw(mode, verts, s.indices);
  } else {
    VertexStream::Draw(mode, verts);
  }
}

void DrawSpans(std::span<const Span> spans) {
  if (spans.empty() || !Prepare(false)) return;
  State& s = state();
  s.vertices.clear();
  s.indices.clear();
  s.vertices.reserve(spans.size() * 4);
  s.indices.reserve(spans.size() * 6);
  auto uvOf = [&](float x, float y) {
    return Vec2{(x - s.pixelOrigin.x) / s.pixelExtent.x, (y - s.pixelOrigin.y) / s.pixelExtent.y};
  };
  for (const Span& span : spans) {
    float left = static_cast<float>(std::min(span.x0, span.x1));
    float right = static_cast<float>(std::max(span.x0, span.x1)) + 1;
    float bottom = static_cast<float>(span.y), top = bottom + 1;
    auto base = static_cast<uint32_t>(s.vertices.size());
    s.vertices.push_back({{left, bottom, 0}, uvOf(left, bottom), s.color});
    s.vertices.push_back({{right, bottom, 0}, uvOf(right, bottom), s.color});
    s.vertices.push_back({{right, top, 0}, uvOf(right, top), s.color});
    s.vertices.push_back({{left, top, 0}, uvOf(left, top), s.color});
    s.indices.insert(s.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  VertexStream::Draw(GL_TRIANGLES, s.vertices, s.indices);
}

void Reset() {
  State& s = state();
  s = State{};
  Material::ClearActivePass();
}

}  // namespace engine::GL
