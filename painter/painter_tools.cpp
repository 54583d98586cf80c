// The painting screen's tool and effect buttons: each sets the tool, the effect, the brush
// radius and, for some, the paint colour or the brush/marker switch, then lets the palette
// show that effect's swatches.
#include "painter/painter.h"
#include "platform/gfx/material.h"

std::function<void(::DrawMode)>& Painter::onToolChosen() {
  static std::function<void(::DrawMode)> fn;
  return fn;
}

namespace {
void ShowPalette(::DrawMode drawMode) {
  if (Painter::onToolChosen()) Painter::onToolChosen()(drawMode);
}
}  // namespace

void Painter::BrushButton(bool isBrush) {
  if (Mat) Mat->SetFloat("_isBrush", isBrush ? 1.f : 0.f);
  AnimationGlitter = false;
  mode = isBrush ? ::Mode::Brush : ::Mode::Futre;
  DrawMode = ::DrawMode::Default;
  BrushSize = 15;
  ShowPalette(DrawMode);
}

void Painter::PenButton() {
  AnimationGlitter = false;
  mode = ::Mode::Pen;
  DrawMode = ::DrawMode::Default;
  BrushSize = 5;
  ShowPalette(DrawMode);
}

void Painter::BucketButton() {
  AnimationGlitter = false;
  mode = ::Mode::FloodFill;
  DrawMode = ::DrawMode::Default;
  ShowPalette(DrawMode);
}

void Painter::GlitterButton() {
  AnimationGlitter = false;
  mode = ::Mode::Brush;
  DrawMode = ::DrawMode::Glitter;
  BrushSize = 15;
  PaintColor = engine::ColorF::White();
  ShowPalette(DrawMode);
}

void Painter::PatternButton() {
  AnimationGlitter = false;
  mode = ::Mode::Brush;
  DrawMode = ::DrawMode::Pattern;
  BrushSize = 15;
  PaintColor = engine::ColorF::White();
  ShowPalette(DrawMode);
}

void Painter::GlitterAnimButton() {
  AnimationGlitter = true;
  mode = ::Mode::Brush;
  DrawMode = ::DrawMode::AnimationGlitter;
  BrushSize = 15;
  ShowPalette(DrawMode);
}

void Painter::SetMode(bool State) {
  mode = State ? ::Mode::FloodFill : ::Mode::Brush;
}
