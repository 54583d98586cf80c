// The advertising side of the scene: the ad manager with the configured ad unit ids, the
// parent's consent panel (the one place with words, in the system's language) and the
// watch-a-video panel that unlocks a locked picture. Both panels are built hidden.
#include "ads/ad_manager.h"
#include "ads/consent_texts.h"
#include "app/game_manager.h"
#include "platform/services/locale.h"
#include "platform/ui/text.h"
#include "scene/builder.h"

using engine::ColorF;
using engine::SceneObject;
using ui::At;

namespace {
constexpr ColorF kInk{0.18f, 0.2f, 0.3f, 1};
}  // namespace

void Builder::Advertising() {
  ads = &scene.CreateObject("AdManager")->AddComponent<AdManager>();
  const AdsConfig& c = assets.config().ads;
  ads->BannerId = c.BannerId;
  ads->InterstitialId = c.InterstitialId;
  ads->RewardBasedVideoadId = c.RewardBasedVideoadId;
}

void Builder::AdConsentPanel(SceneObject* canvas) {
  // The dialog drops from above like the options (anchored at the top, pivot on its top edge).
  SceneObject* consent = Panel("AdSettingsPanel", canvas, At({0.5f, 1}, {0, -80}, {960, 1140}));
  SceneObject* dialog = consent->child(0);
  // On a landscape screen the card is wide and low: the text runs across it and the two
  // choices stand side by side under it.
  Landscape(dialog, At({0.5f, 1}, {0, -24}, {1700, 800}));
  const ConsentTexts& texts = ConsentTextsFor(engine::PreferredLocales());
  // Two text sizes, so the panel bakes two glyph atlases.
  engine::Text& title =
      ui::Text(scene, "Title", dialog, At({0.5f, 1}, {0, -70}, {840, 110}), texts.title, 64, kInk);
  Landscape(&title.object(), At({0.5f, 1}, {0, -70}, {1540, 110}));
  engine::Text& explanation =
      ui::Text(scene, "Explanation", dialog, At({0.5f, 1}, {0, -200}, {840, 540}),
               texts.explanation, 50, kInk);
  explanation.alignment = engine::TextAnchor::UpperLeft;
  explanation.lineSpacing = 1.15f;
  Landscape(&explanation.object(), At({0.5f, 1}, {0, -200}, {1540, 320}));

  // The stored value 1 is what makes every request ask for non-personalised ads, so the
  // declining choice passes true and the allowing one false (see the README).
  auto choice = [&](const char* name, float y, float landscapeX, const std::string& label,
                    bool State) {
    constexpr engine::Vec2 kSize{780, kTouchTarget};
    engine::Button& b = Button(name, dialog, At({0.5f, 0}, {0, y}, kSize), "button_choice");
    b.onClick.Bind(ads, [State](AdManager& a) { a.SetPersonalizeAds(State); });
    ui::Text(scene, "Label", &b.object(), ui::Stretch(30, 12, 30, 0), label, 50, ColorF::White());
    Landscape(&b.object(), At({0.5f, 0}, {landscapeX, 60}, kSize));
  };
  choice("ConsentYesButton", 250, -410, texts.personalised, false);
  choice("ConsentNoButton", 60, 410, texts.nonPersonalised, true);
  gm->AdSettingsPanel = consent;
}

void Builder::WatchVideoPanel(SceneObject* canvas) {
  SceneObject* watch = Panel("AdWatchPanel", canvas, At({0.5f, 0.5f}, {0, 0}, {860, 700}));
  gm->WatchVideoButton = &Button("WatchVideoButton", watch->child(0),
                                 At({0.5f, 0.5f}, {0, 0}, {300, 300}), "button_watch");
  // Disabled until a video has loaded.
  gm->WatchVideoButton->interactable = false;
  gm->WatchVideoButton->onClick.Bind(ads, [](AdManager& a) { a.WatchAd(); });
  OnBackKey(Button("CloseWatchButton", watch->child(0), DialogClose(), "button_close"))
      .onClick.Bind(gm, [](GameManager& m) { m.ShowWatchAd(false); });
  gm->AdWatchPanel = watch;
}
