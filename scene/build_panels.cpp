// The dialogs that open over any screen on a dim backdrop: rate us, options (sound and music
// toggles, and the parent's way back to the ad consent), more games, and the two ad panels
// (build_ads.cpp). Each is built hidden.
#include "app/game_manager.h"
#include "scene/builder.h"
#include "sound/sound_manager.h"

using engine::SceneObject;
using ui::At;

void Builder::Panels(SceneObject* canvas) {
  RateUsPanel(canvas);
  OptionsPanel(canvas);
  MoreGamePanel(canvas);
  // Over every screen, below the fade: a parent answers it wherever the game starts.
  AdConsentPanel(Canvas("ConsentCanvas", 50));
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
  Button("CloseRateUsButton", dialog, DialogClose(), "button_close")
      .onClick.Bind(gm, [](GameManager& m) { m.ShowRateUsPanel(false); });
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
  // For a parent: the consent panel again, to change the answer.
  gm->AdSettingsButton =
      &Button("AdSettingsButton", dialog, At({0.5f, 0}, {0, 40}, {150, 150}), "button_ad_settings");
  gm->AdSettingsButton->onClick.Bind(gm, [](GameManager& m) { m.ShowAdSettingPanel(true); });
  Button("CloseOptionsButton", dialog, DialogClose(), "button_close")
      .onClick.Bind(gm, [](GameManager& m) { m.ShowOption(false); });
  gm->OptionsPanel = options;
}

void Builder::MoreGamePanel(SceneObject* canvas) {
  SceneObject* more = Panel("MoreGamePanel", canvas, At({0.5f, 1}, {0, -80}, {900, 1100}));
  Button("CloseMoreGameButton", more->child(0), DialogClose(), "button_close")
      .onClick.Bind(gm, [](GameManager& m) { m.ShowMoreGame(false); });
  gm->MoreGamePanel = more;
}
