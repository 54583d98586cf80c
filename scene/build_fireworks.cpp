// The fireworks screen (its background and the way back home) and the glow screen, each a
// root canvas of its own, built hidden.
#include "app/game_manager.h"
#include "platform/ui/graphic.h"
#include "scene/builder.h"

using engine::ColorF;
using engine::SceneObject;
using ui::At;
using ui::Stretch;

void Builder::FireworksScreen() {
  SceneObject* fireworks = Canvas("FireWorksPanel", 1);
  ui::Image(scene, "FireworksBackground", fireworks, Stretch(), assets.Ui("fireworks_background"))
      .preserveAspect = false;
  Button("BackFromFireWorksButton", fireworks, At({0, 1}, {24, -24}, {kCorner, kCorner}),
         "button_back")
      .onClick.Bind(gm, [](GameManager& m) { m.BackFromFireWorks(); });
  fireworks->SetActive(false);
  gm->FireWorksPanel = fireworks;
}

void Builder::GlowScreen() {
  SceneObject* glow = Canvas("GlowPanel", 1);
  ui::Image(scene, "GlowBackground", glow, Stretch(), nullptr, ColorF{0.08f, 0.05f, 0.2f, 1});
  glow->SetActive(false);
  gm->GlowPanel = glow;
}
