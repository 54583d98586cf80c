// Immediate-mode drawing into the active render target: a matrix stack, a pixel matrix, and
// primitives built vertex by vertex, drawn with the material whose pass is active
// (Material::SetPass), or with plain vertex colours when none is.
//
//   RenderTarget::SetActive(&canvas);
//   Immediate::PushMatrix();
//   Immediate::LoadPixelMatrix(0, W, 0, H);  // vertices in target pixels, (0, 0) bottom-left
//   brush.SetPass(0);
//   Immediate::Begin(Immediate::Lines);
//   Immediate::Color(c);
//   Immediate::Vertex3(x0, y, 0);
//   Immediate::Vertex3(x1, y, 0);
//   Immediate::End();
//   Immediate::PopMatrix();
//
// Rows covered by lines: a line at an integer y would lie exactly on the edge between pixel
// rows y - 1 and y, where GPUs disagree (Mesa picks y - 1). Lines and line strips are therefore
// drawn half a viewport pixel higher: under the pixel matrix of the target, a line from
// (x0, y) to (x1, y) at an integer y covers row y, columns min(x0, x1) to max(x0, x1) - 1
// (the far end pixel is left out, in either direction). DrawSpans covers whole pixels by the
// triangle rules that every GPU shares.
#pragma once

#include <span>

#include "platform/core/color.h"
#include "platform/core/mat4.h"
#include "platform/core/vec.h"

namespace engine::Immediate {

enum Mode { Lines, LineStrip, Triangles, TriangleStrip, Quads };

// Saves or restores both the projection and the model-view matrix.
void PushMatrix();
void PopMatrix();
// Projection onto (left, right, bottom, top) in vertex units; model-view becomes identity.
void LoadPixelMatrix(float left, float right, float bottom, float top);
// The pixel matrix of the active target (or screen) size.
void LoadPixelMatrix();
void LoadOrtho();                // 0..1 on both axes
void LoadIdentity();             // model-view
void MultMatrix(const Mat4& m);  // model-view = model-view * m
void LoadProjectionMatrix(const Mat4& m);
Mat4 modelView();
Mat4 projection();

// Vertex state: each Vertex takes the latest colour and texture coordinate.
void Begin(Mode mode);
void Color(ColorF c);
void TexCoord(Vec2 uv);
void Vertex3(float x, float y, float z);
void Vertex(Vec3 v);
// Draws what was given since Begin, as one draw call. Incomplete primitives are dropped.
void End();

// A horizontal run of pixels on row y, columns x0 to x1 inclusive (x0 <= x1; swapped if not).
struct Span {
  int y, x0, x1;
};
// Draws every span, all in ONE draw call, with the current colour. Under the pixel matrix of
// the target each span covers exactly pixels x0..x1 of row y on any GPU, and a pixel gets one
// fragment for each span covering it; the spans are then drawn as few tall primitives (whole
// runs of rows at once), in an order of their own. Under other matrices each span is a quad
// from (x0, y) to (x1 + 1, y + 1). Vertex uv is the pixel position divided by the pixel
// matrix's extent (0..1 over the target).
void DrawSpans(std::span<const Span> spans);

// Drops the state between frames or tests (matrices, half-built primitives).
void Reset();

}  // namespace engine::Immediate
