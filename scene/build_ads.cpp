// The advertising side of the scene: the ad manager with the configured ad unit ids, the
// parent's consent panel (the one place with words, in the system's language; a notice with
// one OK in an edition without personalised ads) and the watch-a-video panel that unlocks a
// locked picture (showing that picture, and a sign when no network can bring the video). Both
// panels are built hidden.
#include "ads/ad_manager.h"
#include "ads/consent_dialog_fit.h"
#include "ads/consent_texts.h"
#include "app/game_manager.h"
#include "app/watch_panel_content.h"
#include "platform/services/locale.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "scene/builder.h"
#include "widgets/parent_gate.h"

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
  ads->RewardedVideos = assets.config().edition.Locks == EditionOptions::LockMode::Video;
  ads->Banners = !assets.config().edition.NoBanner;
  ads->PersonalisedAds = !assets.config().edition.GeneralAdsOnly;
  if (gm) BindAds(*ads, *gm);
}

void Builder::BindAds(AdManager& ads, GameManager& gm) {
  ads.onConsentNeeded.Bind(&gm, [](GameManager& m) { m.ShowAdSettingPanel(true); });
  ads.onConsentChosen.Bind(&gm, [](GameManager& m) { m.Make_Effect(); });
  ads.onConsentAnswered.Bind(&gm, [](GameManager& m) { m.ShowAdSettingPanel(false); });
  ads.onWatchStarted.Bind(&gm, [](GameManager& m) { m.ShowWatchAd(false); });
  ads.onRewarded.Bind(&gm, [](GameManager& m) { m.UnlockImage(); });
  // The button is looked up when a video comes or goes: the panel builds it later.
  ads.onVideoAvailable.Bind(&gm, [](GameManager& m, bool available) {
    if (m.WatchVideoButton) m.WatchVideoButton->interactable = available;
  });
  ads.onBannerLoaded.Bind(&gm, [](GameManager& m, AdManager& a) {
    if (!m.CheckGame()) a.HideBanner();
  });
}

void Builder::AdConsentPanel(SceneObject* canvas) {
  // The dialog drops from above like the options (anchored at the top, pivot on its top edge).
  // Its height, and the explanation's, follow the text (ConsentDialogFit): the heights given
  // here are replaced at the first layout.
  SceneObject* consent = Panel("AdSettingsPanel", canvas, At({0.5f, 1}, {0, -80}, {960, 1140}));
  SceneObject* dialog = consent->child(0);
  // On a landscape screen the card is wide and low: the text runs across it and the two
  // choices stand side by side under it.
  Landscape(dialog, At({0.5f, 1}, {0, -24}, {1700, 800}));
  const ConsentTexts& texts = ConsentTextsFor(engine::PreferredLocales());
  // An edition without personalised ads has nothing to ask: a notice and one OK.
  const bool ask = !assets.config().edition.GeneralAdsOnly;
  // Two text sizes, so the panel bakes two glyph atlases.
  engine::Text& title =
      ui::Text(scene, "Title", dialog, At({0.5f, 1}, {0, -70}, {840, 110}), texts.title, 64, kInk);
  Landscape(&title.object(), At({0.5f, 1}, {0, -70}, {1540, 110}));
  engine::Text& explanation =
      ui::Text(scene, "Explanation", dialog, At({0.5f, 1}, {0, -200}, {840, 540}),
               ask ? texts.explanation : texts.notice, 50, kInk);
  explanation.alignment = engine::TextAnchor::UpperLeft;
  explanation.lineSpacing = 1.15f;
  Landscape(&explanation.object(), At({0.5f, 1}, {0, -200}, {1540, 320}));
  dialog->AddComponent<ConsentDialogFit>().Explanation = &explanation;

  constexpr engine::Vec2 kChoice{780, kTouchTarget};
  auto labelled = [&](const char* name, float y, const std::string& label) -> engine::Button& {
    engine::Button& b = Button(name, dialog, At({0.5f, 0}, {0, y}, kChoice), "button_choice");
    ui::Text(scene, "Label", &b.object(), ui::Stretch(30, 12, 30, 0), label, 50, ColorF::White());
    return b;
  };
  if (!ask) {
    // Stores the non-personalised answer, as declining does.
    labelled("ConsentOkButton", 60, texts.ok).onClick.Bind(ads, [](AdManager& a) {
      a.SetPersonalizeAds(true);
    });
    gm->AdSettingsPanel = consent;
    return;
  }
  // The stored value 1 is what makes every request ask for non-personalised ads, so the
  // declining choice passes true and the allowing one false (see the README).
  auto choice = [&](const char* name, float y, float landscapeX, const std::string& label,
                    bool State) {
    engine::Button& b = labelled(name, y, label);
    // Allowing personalised ads is a grown-up's choice: it waits for the gate (when the edition
    // has it); declining never needs it.
    b.onClick.Bind(ads, [State](AdManager& a) {
      if (State)
        a.SetPersonalizeAds(true);
      else
        ParentGate::Through([] {
          if (AdManager::instance) AdManager::instance->SetPersonalizeAds(false);
        });
    });
    Landscape(&b.object(), At({0.5f, 0}, {landscapeX, 60}, kChoice));
  };
  choice("ConsentYesButton", 250, -410, texts.personalised, false);
  choice("ConsentNoButton", 60, 410, texts.nonPersonalised, true);
  gm->AdSettingsPanel = consent;
}

void Builder::WatchVideoPanel(SceneObject* canvas) {
  SceneObject* watch = Panel("AdWatchPanel", canvas, At({0.5f, 0.5f}, {0, 0}, {860, 700}));
  SceneObject* dialog = watch->child(0);
  auto& content = watch->AddComponent<WatchPanelContent>();
  // Below the card's header band, side by side: the picture the video unlocks, on a card like
  // its gallery tile, and the watch button. Placed from the dialog's centre, so they keep
  // their places whatever size the dialog is given.
  engine::Image& card =
      ui::Image(scene, "WatchPreviewCard", dialog, At({0.5f, 0.5f}, {-180, -60}, {400, 400}),
                assets.Ui("tile_frame"));
  card.raycastTarget = false;
  // The card art's white inside, as on a tile: 44 of its 512 pixels are margin.
  constexpr float kInset = 400 * 44.f / 512.f;
  content.Preview = &ui::Image(scene, "WatchPreview", &card.object(),
                               ui::Stretch(kInset, kInset, kInset, kInset), nullptr);
  content.Preview->preserveAspect = true;
  content.Preview->raycastTarget = false;
  // The tile's lock, so the child sees which picture this is about.
  ui::Image(scene, "WatchPreviewLock", &card.object(), At({1, 0}, {-8, 8}, {150, 150}),
            assets.Ui("icon_lock"))
      .raycastTarget = false;

  gm->WatchVideoButton =
      &Button("WatchVideoButton", dialog, At({0.5f, 0.5f}, {205, -60}, {300, 300}), "button_watch");
  // Disabled until a video has loaded, unless a grown-up unlocks (no video then).
  gm->WatchVideoButton->interactable = gm->Locks == EditionOptions::LockMode::Gate;
  gm->WatchVideoButton->onClick.Bind(gm, [](GameManager& m) { m.WatchOrUnlock(); });
  // A badge on the button's lower right corner, like the lock on a tile: no network, so the
  // button cannot play. Words would mean nothing to the child.
  engine::Image& sign = ui::Image(scene, "NoNetworkSign", &gm->WatchVideoButton->object(),
                                  At({1, 0}, {20, -10}, {170, 170}), assets.Ui("icon_no_network"));
  sign.raycastTarget = false;
  sign.object().SetActive(false);
  content.NoNetworkSign = &sign.object();

  OnBackKey(Button("CloseWatchButton", dialog, DialogClose(), "button_close"))
      .onClick.Bind(gm, [](GameManager& m) { m.ShowWatchAd(false); });
  gm->AdWatchPanel = watch;
}
