// The fireworks screen and the glow screen, built hidden. Fireworks: its own camera (ten world
// units across the screen), the canvas quad with the night sky and the FireworksManager, the
// line, rocket and explosion templates, the hint's hand where the edition shows it, and the
// interface canvas with the way back home. Glow: a root canvas of its own.
#include <memory>
#include <string>

#include "app/game_manager.h"
#include "fireworks/fireworks_hint.h"
#include "fireworks/fireworks_manager.h"
#include "fireworks/line.h"
#include "fireworks/rocket_heading.h"
#include "platform/core/screen.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/gpu_texture.h"
#include "platform/gfx/line_renderer.h"
#include "platform/gfx/mesh.h"
#include "platform/gfx/particle_system.h"
#include "platform/gfx/renderer.h"
#include "platform/gfx/sprite.h"
#include "platform/ui/graphic.h"
#include "scene/builder.h"

using engine::ColorF;
using engine::MinMaxFloat;
using engine::SceneObject;
using ui::At;
using ui::Stretch;

namespace {
// The fireworks world is drawn by its own camera only.
constexpr int kLayer = 6;
constexpr float kWorldWidth = 10;  // world units across the screen
constexpr float kRocketHeight = 0.9f;
constexpr float kHintHandHeight = 2.2f;

enum Order { kSky = 0, kLines = 1, kBursts = 2, kRocket = 3, kHand = 4 };

struct Burst {
  const char* name;
  int count;
  MinMaxFloat lifetime, speed, size;
  float gravity, drag;
};

// One explosion template: a burst of sparks that fly out, slow down, fall and fade. The
// line's colour and a firework image are put on it when it goes off.
SceneObject* Explosion(engine::Scene& scene, SceneAssets& assets, SceneObject* parent,
                       const Burst& b, bool flash) {
  SceneObject* o = scene.CreateObject(b.name, parent);
  o->SetLayer(kLayer);
  auto& ps = o->AddComponent<engine::ParticleSystem>();
  ps.burstCount = b.count;
  ps.maxParticles = b.count;
  ps.duration = 0.1f;
  ps.startLifetime = b.lifetime;
  ps.startSpeed = b.speed;
  ps.startSize = b.size;
  ps.gravityModifier = b.gravity;
  ps.drag = b.drag;
  ps.shapeRadius = 0.05f;
  auto& r = o->AddComponent<engine::ParticleSystemRenderer>();
  r.sortingOrder = kBursts;
  r.material().SetBlendMode(engine::BlendMode::Additive);
  if (flash) {
    // A white ring of rays for the first moment of the burst.
    SceneObject* f = scene.CreateObject("Flash", o);
    f->SetLayer(kLayer);
    auto& fps = f->AddComponent<engine::ParticleSystem>();
    fps.burstCount = 1;
    fps.maxParticles = 1;
    fps.duration = 0.1f;
    fps.startLifetime = 0.35f;
    fps.startSpeed = 0.f;
    fps.startSize = 2.4f;
    auto& fr = f->AddComponent<engine::ParticleSystemRenderer>();
    fr.sortingOrder = kBursts;
    fr.material().SetBlendMode(engine::BlendMode::Additive);
    fr.material().SetTexture("_MainTex",
                             engine::TextureRef(assets.Ui("firework_burst")->texture.get()));
  }
  return o;
}

SceneObject* LineTemplate(engine::Scene& scene, SceneAssets& assets, SceneObject* parent) {
  SceneObject* o = scene.CreateObject("LineTemplate", parent);
  o->SetLayer(kLayer);
  o->AddComponent<Line>();
  auto& line = o->AddComponent<engine::LineRenderer>();
  line.useWorldSpace = true;
  line.numCornerVertices = 6;
  line.numCapVertices = 6;
  line.sortingOrder = kLines;
  line.SetMaterial(assets.Material("FireworksTrail"));
  return o;
}

// The fireworks hint on the canvas quad, with its hand's template and the dotted line's
// material.
void Hint(engine::Scene& scene, SceneAssets& assets, FireworksManager& fm, SceneObject* templates) {
  SceneObject* finger = scene.CreateObject("FireworksHintFinger", templates);
  finger->SetLayer(kLayer);
  auto sprite = std::make_shared<engine::SpriteImage>(*assets.Ui("hint_finger"));
  const engine::RectInt art = sprite->region();
  sprite->pixelsPerUnit = static_cast<float>(art.height) / kHintHandHeight;
  // The origin is the pointing fingertip, the point that draws.
  sprite->pivot = {64.f / 160, 1 - 14.f / 224};
  auto& r = finger->AddComponent<engine::SpriteRenderer>();
  r.sprite = sprite;
  r.sortingOrder = kHand;

  auto trail = std::make_shared<engine::Material>();
  trail->SetName("FireworksHintTrail");
  const auto dot = assets.Ui("fireworks_hint_trail");
  // Repeated along the line, one dot per line width.
  dot->texture->SetWrapMode(engine::WrapMode::Repeat);
  trail->SetTexture("_MainTex", engine::TextureRef(dot->texture.get()));

  auto& hint = fm.object().AddComponent<FireworksHint>();
  hint.Manager = &fm;
  hint.FingerTemplate = finger;
  hint.Trail = trail;
  hint.LineWidth = 0.65f * fm.Size;
}

SceneObject* Rocket(engine::Scene& scene, SceneAssets& assets, SceneObject* parent) {
  SceneObject* o = scene.CreateObject("Mecha", parent);
  o->SetLayer(kLayer);
  auto sprite = std::make_shared<engine::SpriteImage>(*assets.Ui("rocket"));
  sprite->pixelsPerUnit = static_cast<float>(sprite->region().height) / kRocketHeight;
  auto& r = o->AddComponent<engine::SpriteRenderer>();
  r.sprite = sprite;
  r.sortingOrder = kRocket;
  o->AddComponent<RocketHeading>();
  return o;
}
}  // namespace

void Builder::FireworksScreen() {
  // A world object like the painting screen: the fireworks are drawn by their own camera
  // under the screen's interface canvas.
  SceneObject* panel = scene.CreateObject("FireWorksPanel");

  SceneObject* camObject = scene.CreateObject("FireworksCamera", panel);
  camObject->SetPosition({0, 0, -10});
  auto& camera = camObject->AddComponent<engine::Camera>();
  const float aspect = engine::Screen::width > 0 ? static_cast<float>(engine::Screen::height) /
                                                       static_cast<float>(engine::Screen::width)
                                                 : 16.f / 9;
  camera.orthographicSize = kWorldWidth * 0.5f * aspect;
  camera.cullingMask = 1u << kLayer;
  camera.depth = 1;  // after the main camera, under the interface
  camera.backgroundColor = ColorF{0.03f, 0.02f, 0.12f, 1};

  if (!assets.Material("FireworksTrail")) {
    auto trail = std::make_shared<engine::Material>();
    trail->SetName("FireworksTrail");
    trail->SetTexture("_MainTex", engine::TextureRef(assets.Ui("fireworks_trail")->texture.get()));
    assets.AddMaterial("FireworksTrail", trail);
  }

  // The canvas quad: the night sky, and the parent of every line and explosion.
  SceneObject* quad = scene.CreateObject("FireWorks", panel);
  quad->SetLayer(kLayer);
  quad->AddComponent<engine::MeshFilter>();
  auto& sky = quad->AddComponent<engine::MeshRenderer>();
  sky.sortingOrder = kSky;
  sky.material().SetTexture("_MainTex",
                            engine::TextureRef(assets.Ui("fireworks_background")->texture.get()));
  sky.material().SetBlendMode(engine::BlendMode::None);

  SceneObject* templates = scene.CreateObject("FireworksTemplates", panel);
  templates->SetActive(false);
  auto& fm = quad->AddComponent<FireworksManager>();
  const FireworksConfig& c = assets.config().fireworks;
  fm.Maincam = &camera;
  fm.paintLayerMask = 1 << kLayer;
  fm.Speed = c.Speed;
  fm.Scale = c.Scale;
  fm.Offset = c.Offset;
  fm.WorldWidth = kWorldWidth;
  fm.Size = c.Size;
  fm.LineTemplate = LineTemplate(scene, assets, templates);
  fm.Mecha = Rocket(scene, assets, templates);
  const Burst bursts[] = {
      {"Fire Peony", 80, {1.0f, 1.5f}, {3.5f, 6.0f}, {0.22f, 0.36f}, 0.35f, 1.6f},
      {"Fire Willow", 70, {1.5f, 2.1f}, {2.5f, 4.5f}, {0.18f, 0.30f}, 0.6f, 1.4f},
      {"Fire Crackle", 110, {0.7f, 1.1f}, {5.0f, 8.0f}, {0.14f, 0.24f}, 0.2f, 2.5f},
  };
  bool flash = true;
  for (const Burst& b : bursts) {
    fm.Fire.push_back(Explosion(scene, assets, templates, b, flash));
    flash = !flash;
  }
  for (const char* art : {"firework_flash", "particle_sparkle", "particle_star"})
    fm.FireImage.push_back(assets.Ui(art));
  if (assets.config().edition.FireworksHint) Hint(scene, assets, fm, templates);

  SceneObject* canvas = Canvas("FireworksCanvas", 1, panel);
  OnBackKey(Button("BackFromFireWorksButton", canvas, At({0, 1}, {24, -24}, {kCorner, kCorner}),
                   "button_back"))
      .onClick.Bind(gm, [](GameManager& m) { m.BackFromFireWorks(); });

  panel->SetActive(false);
  gm->FireWorksPanel = panel;
}

void Builder::GlowScreen() {
  SceneObject* glow = Canvas("GlowPanel", 1);
  ui::Image(scene, "GlowBackground", glow, Stretch(), nullptr, ColorF{0.08f, 0.05f, 0.2f, 1});
  glow->SetActive(false);
  gm->GlowPanel = glow;
}
