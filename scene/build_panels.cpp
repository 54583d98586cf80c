// The dialogs that open over any screen on a dim backdrop: rate us, options (sound and music
// toggles, and the parent's way back to the ad consent), more games (a paged row of the
// promoted games), and the two ad panels (build_ads.cpp). Each is built hidden.
#include <string>

#include "app/game_manager.h"
#include "platform/ui/layout.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/scroll_rect.h"
#include "scene/builder.h"
#include "sound/sound_manager.h"
#include "widgets/game_info.h"
#include "widgets/more_game_manager.h"
#include "widgets/parent_gate.h"
#include "widgets/scroll_snap_rect.h"

using engine::ColorF;
using engine::SceneObject;
using ui::At;
using ui::Stretch;

namespace {
// A more-games page, and the row that shows one at a time, its centre this far above the
// dialog's.
constexpr engine::Vec2 kMoreGamePage{600, 760};
constexpr float kMoreGameRowY = 40;
// Room between the row and each arrow, so a finger on the row's edge is on the row.
constexpr float kArrowGap = 8;

// An arrow beside the row (side -1 left, +1 right), placed from the dialog's centre as the
// row is: it stays beside the row whatever size the dialog is given, and its rectangle never
// covers the row's, where it would take a flick that starts near the edge.
ui::Place BesideMoreGameRow(float side) {
  const float centre = kMoreGamePage.x / 2 + kArrowGap + Builder::kTouchTarget / 2;
  return At({0.5f, 0.5f}, {side * centre, kMoreGameRowY},
            {Builder::kTouchTarget, Builder::kTouchTarget});
}
}  // namespace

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
  OnBackKey(Button("CloseRateUsButton", dialog, DialogClose(), "button_close"))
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
  // A toggle that is on means muted: its "on" look is the crossed-out icon. The music switch
  // starts on, so that the first start's switching it off starts the music.
  gm->SoundButton->SetIsOnWithoutNotify(false);
  gm->MusicButton->SetIsOnWithoutNotify(true);
  gm->SoundButton->onValueChanged.Bind(sound,
                                       [](SoundManager& s, bool on) { s.SetEffectState(on); });
  gm->MusicButton->onValueChanged.Bind(sound,
                                       [](SoundManager& s, bool on) { s.SetMusicState(on); });
  // The sound manager shows the remembered switches on them at start.
  if (sound) {
    sound->onEffectSwitchRestored.Bind(gm->SoundButton,
                                       [](engine::Toggle& t, bool muted) { t.SetIsOn(muted); });
    sound->onMusicSwitchRestored.Bind(gm->MusicButton,
                                      [](engine::Toggle& t, bool muted) { t.SetIsOn(muted); });
  }
  // For a parent: the consent panel again, to change the answer (past the grown-ups' gate).
  gm->AdSettingsButton =
      &Button("AdSettingsButton", dialog, At({0.5f, 0}, {0, 40}, {kTouchTarget, kTouchTarget}),
              "button_ad_settings");
  gm->AdSettingsButton->onClick.Bind(
      gm, [](GameManager& m) { ParentGate::Through([gm = &m] { gm->ShowAdSettingPanel(true); }); });
  OnBackKey(Button("CloseOptionsButton", dialog, DialogClose(), "button_close"))
      .onClick.Bind(gm, [](GameManager& m) { m.ShowOption(false); });
  gm->OptionsPanel = options;
}

// More games: a row of pages, one per promoted game, filled from the catalogue the first time
// the panel opens (MoreGameManager), paged by ScrollSnapRect, with previous and next buttons
// and a dot per page.
void Builder::MoreGamePanel(SceneObject* canvas) {
  SceneObject* more = Panel("MoreGamePanel", canvas, At({0.5f, 1}, {0, -80}, {900, 1100}));
  SceneObject* dialog = more->child(0);
  // A landscape screen is lower than the row and its dots in the portrait card: the card comes
  // nearer the top and is wider instead (the row keeps its size in its middle).
  Landscape(dialog, At({0.5f, 1}, {0, -24}, {1400, 920}));
  SceneObject* row = ui::Rect(scene, "MoreGameScroll", dialog,
                              At({0.5f, 0.5f}, {0, kMoreGameRowY}, kMoreGamePage));
  // Catches the finger over the whole row, between a page's widgets too.
  ui::Image(scene, "MoreGameBackdrop", row, Stretch(), nullptr, ColorF{1, 1, 1, 0});
  row->AddComponent<engine::RectMask>();
  auto& scroll = row->AddComponent<engine::ScrollRect>();
  scroll.horizontal = true;
  scroll.vertical = false;
  // The page slide moves the row: no coasting or elastic ends to fight its overshoot.
  scroll.inertia = false;
  scroll.movementType = engine::ScrollRect::MovementType::Unrestricted;
  SceneObject* content = ui::Rect(scene, "MoreGameContent", row, At({0.5f, 0.5f}, {}, {0, 0}));
  scroll.content = content->GetComponent<engine::RectTransform>();

  auto& snap = row->AddComponent<ScrollSnapRect>();
  // The arrows hang a little over the card's sides (as the close button over its corner): the
  // card leaves less than a fingertip's target beside the row.
  snap.prevButton =
      &Button("MorePrevButton", dialog, BesideMoreGameRow(-1), "button_prev").object();
  snap.nextButton = &Button("MoreNextButton", dialog, BesideMoreGameRow(1), "button_next").object();
  snap.unselectedPage = assets.Ui("page_dot_off");
  snap.selectedPage = assets.Ui("page_dot_on");
  // One dot per promoted game, in a centred strip under the row.
  SceneObject* dots = ui::Rect(scene, "PageDots", dialog, At({0.5f, 0}, {0, 70}, {800, 60}));
  auto& strip = dots->AddComponent<engine::GridLayoutGroup>();
  strip.cellSize = {48, 48};
  strip.spacing = {24, 0};
  strip.constraint = engine::GridLayoutGroup::Constraint::FixedRowCount;
  strip.constraintCount = 1;
  strip.childAlignment = engine::TextAnchor::MiddleCenter;
  for (size_t i = 0; i < assets.config().moreGames.size(); ++i)
    ui::Image(scene, "Dot " + std::to_string(i), dots, At({0.5f, 0.5f}, {}, {48, 48}),
              snap.unselectedPage)
        .raycastTarget = false;
  snap.pageSelectionIcons = dots;

  auto& manager = row->AddComponent<MoreGameManager>();
  manager.scrollrect = &scroll;
  manager.GameInfoTemplate = MoreGamePageTemplate(dialog);

  OnBackKey(Button("CloseMoreGameButton", dialog, DialogClose(), "button_close"))
      .onClick.Bind(gm, [](GameManager& m) { m.ShowMoreGame(false); });
  gm->MoreGamePanel = more;
}

SceneObject* Builder::MoreGamePageTemplate(SceneObject* parent) {
  SceneObject* page =
      ui::Rect(scene, "GameInfoTemplate", parent, At({0.5f, 0.5f}, {}, kMoreGamePage));
  auto& info = page->AddComponent<GameInfo>();
  info.Icon = &ui::Image(scene, "Icon", page, At({0.5f, 1}, {0, -20}, {400, 400}), nullptr);
  info.Icon->preserveAspect = true;
  info.Icon->raycastTarget = false;
  info.GameName = &ui::Text(scene, "GameName", page, At({0.5f, 1}, {0, -440}, {580, 110}), "", 64,
                            ColorF{0.25f, 0.2f, 0.35f, 1});
  info.Download =
      &ui::Button(scene, "Download", page, At({0.5f, 0}, {0, 30}, {340, kTouchTarget}), nullptr);
  info.Download->targetGraphic->color = ColorF{0.36f, 0.75f, 0.36f, 1};
  ui::Text(scene, "Caption", &info.Download->object(), Stretch(), "Play", 72, ColorF::White());
  page->SetActive(false);
  return page;
}
