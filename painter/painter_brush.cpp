// Brush stroke rendering: one segment (or a bucket fill, a segment whose box is the canvas) is
// painted straight into the canvas target. The CPU fill finds the spans the paint may reach;
// the brush material's shader decides what each span pixel receives.
#include "painter/painter.h"
#include "painter/span_batch.h"
#include "platform/gfx/gpu_texture.h"
#include "platform/gfx/immediate.h"
#include "platform/gfx/material.h"
#include "platform/gfx/render_target.h"

using engine::Vec2;

void Painter::PaintLine(Vec2 from, Vec2 to, float rad) {
  const float W = static_cast<float>(texWidth), H = static_cast<float>(texHeight);
  if (!(from == to)) RecordSegment(from, to);  // a fill is recorded with its press
  data.SetData(from, to, rad, {W, H});
  spans_->Begin(texWidth, texHeight);

  engine::RenderTarget::SetActive(FinalRendererTexture);
  engine::Immediate::PushMatrix();
  engine::Immediate::LoadPixelMatrix(0, W, 0, H);
  bool drawing = false;
  if (Mat) {
    Mat->SetVector("_From", {from.x, from.y, 0, 0});
    Mat->SetVector("_To", {to.x, to.y, 0, 0});
    Mat->SetFloat("_Rad", rad);
    Mat->SetFloat("_Hardness", Hardness);
    Mat->SetVector("_Size", {W, H, 0, 0});
    Mat->SetTexture("_Outline", LineArtTexture());
    Mat->SetVector("_ControlColor", {PaintColor.r, PaintColor.g, PaintColor.b, PaintColor.a});
    // Animated glitter writes its marker into the canvas alpha, which blending could only
    // raise: those segments overwrite (the shader leaves pixels outside the stroke alone).
    const bool animated = DrawMode == ::DrawMode::AnimationGlitter;
    Mat->SetFloat("_AnimatedGlitter", animated ? 1.f : 0.f);
    if (animated) glitterOnCanvas_ = true;
    // The eraser writes the line art's pixels, opaque, over paint and glitter markers alike.
    const bool erasing = mode == ::Mode::Eraser;
    Mat->SetFloat("_Erase", erasing ? 1.f : 0.f);
    Mat->SetFloat("_StrokeStart", strokeStart_ ? 1.f : 0.f);
    Mat->SetVector("_PrevFrom", {previousFrom_.x, previousFrom_.y, 0, 0});
    Mat->SetBlendMode(animated || erasing ? engine::BlendMode::None : engine::BlendMode::Alpha);
    drawing = FinalRendererTexture && Mat->SetPass(0);
  }
  strokeStart_ = false;
  previousFrom_ = from;

  // Resets the marks over the box, fills from the first point and drains; the spans whose seed
  // is locked are collected and then drawn in one call.
  ranges.Fill(Art(), data, PixelState.get(), LockPixelState.get(), spans_.get());
  if (drawing) {
    engine::Immediate::Color(PaintColor);
    spans_->Draw();
    if (!spans_->spans().empty()) strokePainted_ = true;
  }

  engine::Immediate::PopMatrix();
  engine::Material::ClearActivePass();
  engine::RenderTarget::SetActive(nullptr);
}

void Painter::DrawLine(float x, float x2, float y, float y2) {
  spans_->DrawLine(x, x2, y, y2);
}
