// The dialogs that open over any screen on a dim backdrop: rate us, options (sound and music
// toggles), more games, ad consent and watch-a-video. Each is built hidden.
#include "app/game_manager.h"
#include "scene/builder.h"
#include "sound/sound_manager.h"

using engine::SceneObject;
using ui::At;

namespace {
// The close button in a dialog's top-right corner.
const ui::Place kClose = At({1, 1}, {20, 20}, {130, 130});
}  // namespace

void Builder::Panels(SceneObject* canvas) {
  RateUsPanel(canvas);
  OptionsPanel(canvas);
  MoreGamePanel(canvas);
  AdConsentPanel(canvas);
  WatchVideoPanel(canvas);
}

void Builder::RateUsPanel(SceneObject* canvas) {
  // The dialog pops in the middle.
  SceneObject* rate = Panel("RateUsPanel", canvas, At({0.5f, 0.5f}, {0, 0}, {860, 760}));
  SceneObject* dialog = rate->child(0);
  ui::Image(scene, "Stars", dialog, At({0.5f, 0.5f}, {0, 90}, {640, 200}), assets.Ui("rate_stars"))
      .raycastTarget = false;
  Button("RateButton", dialog, At({0.5f, 0}, {0, 70}, {220, 220}), "button_yes")
      .onClick.Bind(gm, [](GameManager& m) { m.RateUS(); });
  Button("CloseRateUsButton", dialog, kClose, "button_close").onClick.Bind(gm, [](GameManager& m) {
    m.ShowRateUsPanel(false);
  });
  gm->RateUsPanel = rate;
}

void Builder::OptionsPanel(SceneObject* canvas) {
  // The dialog drops from above (anchored at the top, pivot on its top edge).
  SceneObject* options = Panel("OptionsPanel", canvas, At({0.5f, 1}, {0, -80}, {860, 700}));
  SceneObject* dialog = options->child(0);
  gm->SoundButton = &ui::Toggle(scene, "SoundButton", dialog, At({0.3f, 0.5f}, {0, 0}, {240, 240}),
                                assets.Ui("toggle_sound_off"), assets.Ui("toggle_sound_on"));
  gm->MusicButton = &ui::Toggle(scene, "MusicButton", dialog, At({0.7f, 0.5f}, {0, 0}, {240, 240}),
                                assets.Ui("toggle_music_off"), assets.Ui("toggle_music_on"));
  // A toggle that is on means muted: its "on" look is the crossed-out icon.
  gm->SoundButton->SetIsOnWithoutNotify(false);
  gm->MusicButton->SetIsOnWithoutNotify(false);
  gm->SoundButton->onValueChanged.Bind(gm, [](GameManager&, bool on) {
    if (SoundManager::instance) SoundManager::instance->SetEffectState(on);
  });
  gm->MusicButton->onValueChanged.Bind(gm, [](GameManager&, bool on) {
    if (SoundManager::instance) SoundManager::instance->SetMusicState(on);
  });
  Button("CloseOptionsButton", dialog, kClose, "button_close").onClick.Bind(gm, [](GameManager& m) {
    m.ShowOption(false);
  });
  gm->OptionsPanel = options;
}

void Builder::MoreGamePanel(SceneObject* canvas) {
  SceneObject* more = Panel("MoreGamePanel", canvas, At({0.5f, 1}, {0, -80}, {900, 1100}));
  Button("CloseMoreGameButton", more->child(0), kClose, "button_close")
      .onClick.Bind(gm, [](GameManager& m) { m.ShowMoreGame(false); });
  gm->MoreGamePanel = more;
}

void Builder::AdConsentPanel(SceneObject* canvas) {
  // Its buttons belong to the ad manager, which binds them.
  SceneObject* consent = Panel("AdSettingsPanel", canvas, At({0.5f, 0.5f}, {0, 0}, {860, 700}));
  Button("ConsentYesButton", consent->child(0), At({0.3f, 0}, {0, 80}, {220, 220}), "button_yes");
  Button("ConsentNoButton", consent->child(0), At({0.7f, 0}, {0, 80}, {220, 220}), "button_no");
  gm->AdSettingsPanel = consent;
}

void Builder::WatchVideoPanel(SceneObject* canvas) {
  // The watch button belongs to the ad manager, which binds it; Close only hides the panel.
  SceneObject* watch = Panel("AdWatchPanel", canvas, At({0.5f, 0.5f}, {0, 0}, {860, 700}));
  gm->WatchVideoButton = &Button("WatchVideoButton", watch->child(0),
                                 At({0.5f, 0.5f}, {0, 0}, {300, 300}), "button_watch");
  Button("CloseWatchButton", watch->child(0), kClose, "button_close")
      .onClick.Bind(gm, [](GameManager& m) {
        if (m.AdWatchPanel) m.AdWatchPanel->SetActive(false);
      });
  gm->AdWatchPanel = watch;
}
