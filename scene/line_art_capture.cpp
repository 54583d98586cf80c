#include "scene/line_art_capture.h"

#include <algorithm>
#include <utility>

#include "platform/core/scene_object.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/gpu_texture.h"
#include "platform/gfx/graphics.h"
#include "platform/gfx/immediate.h"
#include "platform/gfx/material.h"
#include "platform/gfx/render_target.h"
#include "platform/imaging/resample.h"
#include "platform/ui/graphic.h"

engine::Bounds LineArtCapture::bounds() const {
  return {object().position(), {1, 1, 1}};
}

void LineArtCapture::Render(const engine::RenderContext&) {
  if (!source) return;
  const engine::TextureRef& tex = source->texture;
  if (!tex || tex.width() <= 0 || tex.height() <= 0) return;
  const float W = static_cast<float>(engine::Graphics::activeWidth());
  const float H = static_cast<float>(engine::Graphics::activeHeight());
  if (W <= 0 || H <= 0) return;
  // On whole pixels: a picture made at the target's size (as the painting screen's line art
  // is) is copied pixel for pixel; any other is fitted at a whole-pixel place.
  const engine::Placement p =
      engine::FitInside(tex.width(), tex.height(), static_cast<int>(W), static_cast<int>(H));
  // A picture already at its fitted size is written into the target as it is: no GPU copy of
  // it is made (the driver keeps such memory for the rest of the run), and a drawn-only
  // picture's pixels go at once (they come back from the file if it is drawn again).
  engine::RenderTarget* target = engine::RenderTarget::active();
  const engine::PixelTexture* picture = tex.pixels();
  if (target && picture && p.width == tex.width() && p.height == tex.height() &&
      target->WritePixels({p.x, p.y, p.width, p.height}, std::as_const(*picture).pixels())) {
    picture->DropPixels();
    return;
  }
  const float w = static_cast<float>(p.width), h = static_cast<float>(p.height);
  const float x0 = static_cast<float>(p.x), y0 = static_cast<float>(p.y);
  engine::Material& m = material();
  m.SetBlendMode(engine::BlendMode::None);
  m.SetTexture("_MainTex", tex);
  engine::Immediate::PushMatrix();
  engine::Immediate::LoadPixelMatrix(0, W, 0, H);
  m.SetPass(0);
  engine::Immediate::Begin(engine::Immediate::Quads);
  engine::Immediate::Color(engine::ColorF::White());
  engine::Immediate::TexCoord({0, 0});
  engine::Immediate::Vertex3(x0, y0, 0);
  engine::Immediate::TexCoord({0, 1});
  engine::Immediate::Vertex3(x0, y0 + h, 0);
  engine::Immediate::TexCoord({1, 1});
  engine::Immediate::Vertex3(x0 + w, y0 + h, 0);
  engine::Immediate::TexCoord({1, 0});
  engine::Immediate::Vertex3(x0 + w, y0, 0);
  engine::Immediate::End();
  engine::Immediate::PopMatrix();
  // Drawn once: the GPU copy goes as soon as this draw is done (before the painter reads the
  // capture back), and a drawn-only picture comes back from its file if it is drawn again.
  if (const engine::PixelTexture* picture = tex.pixels()) engine::TextureCache::Forget(*picture);
}

engine::Camera* LineArtCapture::CaptureCamera() const {
  return object().parent() ? object().parent()->GetComponent<engine::Camera>() : nullptr;
}

void LineArtCapture::OnEnable() {
  engine::Camera* camera = CaptureCamera();
  if (!camera) return;
  camera->SetEnabled(true);
  StartTask(SwitchOffAfterCapture());
}

engine::FrameTask LineArtCapture::SwitchOffAfterCapture() {
  co_await engine::EndOfFrame{};
  if (engine::Camera* camera = CaptureCamera()) camera->SetEnabled(false);
}

void LineArtCapture::Reflect(engine::FieldVisitor& v) {
  v.Ref("source", source);
}
