// The grown-ups' gate: its own canvas over every screen and the ads, a dim
// backdrop that catches every tap, a dialog with the task in words, a 3 x 3 keypad of the
// digits 1 to 9 and a close button. Built hidden; ParentGate opens it.
#include <string>

#include "ads/consent_texts.h"
#include "platform/core/color.h"
#include "platform/services/ads/ad_overlay.h"
#include "platform/services/locale.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text.h"
#include "scene/builder.h"
#include "widgets/parent_gate.h"

using engine::ColorF;
using engine::SceneObject;
using ui::At;

namespace {
// Over every screen, the consent panel's canvas and the simulated network's ads, whose tap
// through to the advertiser waits for it.
constexpr int kCanvasOrder = engine::ads::AdOverlay::kSortingOrder + 1;
constexpr float kKey = 180, kKeyGap = 30, kLandscapeKeyGap = 24;
}  // namespace

void Builder::ParentGatePanel() {
  SceneObject* canvas = Canvas("ParentGateCanvas", kCanvasOrder);
  auto& gate = canvas->AddComponent<ParentGate>();
  gate.Enabled = assets.config().edition.ParentGate;
  // The gate speaks the consent panel's language: both are for the parent.
  gate.Language = ConsentTextsFor(engine::PreferredLocales()).language;

  SceneObject* panel = Panel("ParentGatePanel", canvas, At({0.5f, 0.5f}, {0, 0}, {900, 1120}));
  SceneObject* dialog = panel->child(0);
  // On a landscape screen the task stands on the left of a wide card, the keypad on its right.
  Landscape(dialog, At({0.5f, 0.5f}, {0, 20}, {1500, 860}));
  gate.Prompt = &ui::Text(scene, "ParentGatePrompt", dialog, At({0.5f, 1}, {0, -170}, {760, 140}),
                          "", 54, ColorF{0.25f, 0.2f, 0.35f, 1});
  Landscape(&gate.Prompt->object(), At({0.5f, 0.5f}, {-400, 0}, {560, 400}));
  for (int digit = 1; digit <= 9; ++digit) {
    const int col = (digit - 1) % 3, row = (digit - 1) / 3;
    const engine::Vec2 at{(col - 1) * (kKey + kKeyGap), -330 - row * (kKey + kKeyGap)};
    engine::Image& key =
        ui::Image(scene, "GateKey " + std::to_string(digit), dialog,
                  At({0.5f, 1}, at, {kKey, kKey}), nullptr, ColorF{1, 0.79f, 0.24f, 1});
    // Left of the close button's corner and clear of the card's rim.
    constexpr float kStep = kKey + kLandscapeKeyGap;
    const engine::Vec2 side{280 + (col - 1) * kStep, -34 + (1 - row) * kStep};
    Landscape(&key.object(), At({0.5f, 0.5f}, side, {kKey, kKey}));
    auto& button = key.object().AddComponent<engine::Button>();
    button.targetGraphic = &key;
    button.pressedScale = 0.92f;
    button.onClick.Bind(&gate, [digit](ParentGate& g) { g.Key(digit); });
    ui::Text(scene, "Digit", &key.object(), ui::Stretch(), std::to_string(digit), 96,
             ColorF::White());
  }
  Button("CloseParentGateButton", dialog, DialogClose(), "button_close")
      .onClick.Bind(&gate, [](ParentGate& g) { g.Abandon(); });
  gate.Panel = panel;
}
