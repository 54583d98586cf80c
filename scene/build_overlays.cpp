// What is drawn over the screens: the finish burst of sparkles and stars, and the fade
// overlay that covers everything during transitions and blocks taps while opaque.
#include "app/game_manager.h"
#include "app/set_disable_panel.h"
#include "platform/gfx/particle_system.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "scene/builder.h"

using engine::SceneObject;
using ui::Stretch;

void Builder::DrawEffect() {
  // The finish burst: sparkles in the paint colour, with a few stars among them.
  SceneObject* effect = scene.CreateObject("DrawEffect");
  auto make = [&](SceneObject* o, const std::string& art, int count, float size) {
    auto& ps = o->AddComponent<engine::ParticleSystem>();
    ps.burstCount = count;
    ps.startLifetime = engine::MinMaxFloat(0.5f, 0.9f);
    ps.startSpeed = engine::MinMaxFloat(120, 320);
    ps.startSize = engine::MinMaxFloat(size * 0.6f, size);
    auto& r = o->AddComponent<engine::ParticleSystemRenderer>();
    r.material().SetTexture("_MainTex", engine::TextureRef(assets.Ui(art)->texture.get()));
    r.material().SetBlendMode(engine::BlendMode::Alpha);
  };
  make(effect, "particle_sparkle", 18, 46);
  SceneObject* stars = scene.CreateObject("Stars", effect);
  make(stars, "particle_star", 8, 60);
  effect->SetActive(false);
  gm->DrawEffect = effect;
}

void Builder::Overlay() {
  SceneObject* canvas = Canvas("FadeCanvas", 100);
  engine::Image& image =
      ui::Image(scene, "DisablePanel", canvas, Stretch(), nullptr, assets.config().FadeColor);
  auto& group = image.object().AddComponent<engine::CanvasGroup>();
  group.SetAlpha(1);
  group.blocksRaycasts = true;
  auto& panel = image.object().AddComponent<SetDisablePanel>();
  panel.m_Image = &image;
  panel.Speed = assets.config().FadeSpeed;
  gm->DisablePanel = &panel;
}
