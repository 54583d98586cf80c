#include "scene/line_art_capture.h"

#include <algorithm>

#include "platform/core/scene_object.h"
#include "platform/gfx/immediate.h"
#include "platform/gfx/material.h"
#include "platform/gfx/render_target.h"
#include "platform/ui/graphic.h"

void LineArtCapture::LateUpdate() {
  if (!source || !target || (whileActive && !whileActive->activeInHierarchy())) return;
  if (target->width() <= 0 || target->height() <= 0) return;
  engine::RenderTarget* previous = engine::RenderTarget::active();
  engine::RenderTarget::SetActive(target);
  target->Clear(engine::ColorF::White());
  const engine::TextureRef& tex = source->texture;
  if (tex && tex.width() > 0 && tex.height() > 0) {
    const float W = static_cast<float>(target->width()), H = static_cast<float>(target->height());
    const float scale = std::min(W / tex.width(), H / tex.height());
    const float w = tex.width() * scale, h = tex.height() * scale;
    const float x0 = (W - w) * 0.5f, y0 = (H - h) * 0.5f;
    static const std::shared_ptr<engine::Material> unlit = [] {
      auto m = std::make_shared<engine::Material>();
      m->SetBlendMode(engine::BlendMode::None);
      return m;
    }();
    unlit->SetTexture("_MainTex", tex);
    engine::GL::PushMatrix();
    engine::GL::LoadPixelMatrix(0, W, 0, H);
    unlit->SetPass(0);
    engine::GL::Begin(engine::GL::Quads);
    engine::GL::Color(engine::ColorF::White());
    engine::GL::TexCoord({0, 0});
    engine::GL::Vertex3(x0, y0, 0);
    engine::GL::TexCoord({0, 1});
    engine::GL::Vertex3(x0, y0 + h, 0);
    engine::GL::TexCoord({1, 1});
    engine::GL::Vertex3(x0 + w, y0 + h, 0);
    engine::GL::TexCoord({1, 0});
    engine::GL::Vertex3(x0 + w, y0, 0);
    engine::GL::End();
    engine::GL::PopMatrix();
  }
  engine::RenderTarget::SetActive(previous);
}

void LineArtCapture::Reflect(engine::FieldVisitor& v) {
  v.Ref("source", source);
  v.Ref("whileActive", whileActive);
}
