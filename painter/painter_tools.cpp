// The painting screen's tool and effect buttons: each sets the tool, the effect, the brush
// radius and, for some, the paint colour or the brush/marker switch, then asks the palette to
// show that effect's swatches (restoring the tool's own colour) and mark the tool's icon.
#include "painter/painter.h"
#include "platform/gfx/material.h"

namespace {
// Brush radii in canvas pixels. The brush shader (assets/shaders/painter_brush.frag) has no
// tool switch for pen and marker: it draws a non-brush stroke as the pen when its radius is
// below kPenMarkerRadius (10 there), and as the marker from that radius up.
constexpr float kPenMarkerRadius = 10;
constexpr float kPenRadius = 5;
constexpr float kStrokeRadius = 15;  // brush, marker, glitter, pattern
static_assert(kPenRadius < kPenMarkerRadius && kStrokeRadius >= kPenMarkerRadius);

}  // namespace

void Painter::ShowPalette(::DrawMode drawMode) {
  // The palette (bound where the scene is built) shows the effect's swatches; its selection
  // then comes back as the paint (ApplyChoice).
  onShowPalette.Invoke(mode, drawMode);
}

void Painter::BrushButton(bool isBrush) {
  if (Mat) Mat->SetFloat("_isBrush", isBrush ? 1.f : 0.f);
  AnimationGlitter = false;
  mode = isBrush ? ::Mode::Brush : ::Mode::Futre;
  DrawMode = ::DrawMode::Default;
  BrushSize = kStrokeRadius;
  ShowPalette(DrawMode);
}

void Painter::PenButton() {
  AnimationGlitter = false;
  mode = ::Mode::Pen;
  DrawMode = ::DrawMode::Default;
  BrushSize = kPenRadius;
  ShowPalette(DrawMode);
}

void Painter::BucketButton() {
  // With effect fills the bucket takes over the effect a brush had; pressed while it is the
  // tool already, it goes back to plain colour.
  const bool keepEffect = EffectFills && mode != ::Mode::FloodFill;
  if (!keepEffect || DrawMode != ::DrawMode::AnimationGlitter) AnimationGlitter = false;
  mode = ::Mode::FloodFill;
  if (!keepEffect) DrawMode = ::DrawMode::Default;
  ShowPalette(DrawMode);
}

void Painter::GlitterButton() {
  AnimationGlitter = false;
  mode = FillingWithEffects() ? ::Mode::FloodFill : ::Mode::Brush;
  DrawMode = ::DrawMode::Glitter;
  BrushSize = kStrokeRadius;
  PaintColor = engine::ColorF::White();
  ShowPalette(DrawMode);
}

void Painter::PatternButton() {
  AnimationGlitter = false;
  mode = FillingWithEffects() ? ::Mode::FloodFill : ::Mode::Brush;
  DrawMode = ::DrawMode::Pattern;
  BrushSize = kStrokeRadius;
  PaintColor = engine::ColorF::White();
  ShowPalette(DrawMode);
}

void Painter::GlitterAnimButton() {
  AnimationGlitter = true;
  mode = FillingWithEffects() ? ::Mode::FloodFill : ::Mode::Brush;
  DrawMode = ::DrawMode::AnimationGlitter;
  BrushSize = kStrokeRadius;
  ShowPalette(DrawMode);
}

void Painter::EraserButton() {
  AnimationGlitter = false;
  mode = ::Mode::Eraser;
  DrawMode = ::DrawMode::Default;
  BrushSize = kStrokeRadius;
  ShowPalette(DrawMode);
}

bool Painter::FillingWithEffects() const {
  return EffectFills && mode == ::Mode::FloodFill;
}

void Painter::SetMode(bool State) {
  mode = State ? ::Mode::FloodFill : ::Mode::Brush;
}

void Painter::ApplyChoice(const PaintChoice& choice) {
  PaintColor = choice.colour;
  if (!Mat) return;
  Mat->SetFloat("_UsePattern", choice.tiled ? 1.f : 0.f);
  if (choice.brushLook) Mat->SetFloat("_isBrush", *choice.brushLook ? 1.f : 0.f);
  if (choice.tiled) Mat->SetTexture("_PatternTex", choice.tile);
}
