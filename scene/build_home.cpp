// The home screen under MainParent (background, logo, the two mode buttons, the corner
// buttons) and the gallery of picture tiles that opens over it.
#include "ads/ad_manager.h"
#include "app/game_manager.h"
#include "catalogue/set_image.h"
#include "painter/painter.h"
#include "platform/ui/layout.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/scroll_rect.h"
#include "scene/builder.h"
#include "scene/tile_template.h"

using engine::ColorF;
using engine::SceneObject;
using ui::At;
using ui::Stretch;

namespace {
// On a landscape screen the logo and the two mode buttons stand side by side, centred in the
// height between the corner buttons' rows.
constexpr float kLandscapeSideBySide = 480;  // each one's centre from the screen's centre
constexpr float kLandscapeRaise = 84;
}  // namespace

SceneObject* Builder::Home(SceneObject* canvas) {
  SceneObject* main = ui::Rect(scene, "MainParent", canvas, Stretch());
  gm->MainParent = main;
  gm->MainBackground =
      &ui::Image(scene, "MainBackground", main, Stretch(), assets.Ui("home_background"));
  gm->MainBackground->coverAspect = true;
  gm->MainBackground->raycastTarget = false;
  engine::Image& effect =
      ui::Image(scene, "BackroundEffect", main, Stretch(), assets.Ui("background_effect"));
  effect.raycastTarget = false;
  effect.coverAspect = true;
  gm->BackroundEffect = &effect.object();
  engine::Image& logo =
      ui::Image(scene, "Logo", main, At({0.5f, 1}, {0, -200}, {760, 420}), assets.Ui("logo"));
  logo.raycastTarget = false;
  gm->Logo = &logo.object();
  gm->Logo->SetLocalScale({0.9f, 0.9f, 1});
  Landscape(gm->Logo, At({0.5f, 0.5f}, {-kLandscapeSideBySide, kLandscapeRaise}, {760, 420}));

  gm->ModeGameParent =
      ui::Rect(scene, "ModeGameParent", main, At({0.5f, 0.5f}, {0, -120}, {900, 420}));
  Landscape(gm->ModeGameParent,
            At({0.5f, 0.5f}, {kLandscapeSideBySide, kLandscapeRaise}, {900, 420}));
  gm->DrawButton =
      &Button("DrawButton", gm->ModeGameParent, At({0, 0.5f}, {0, 0}, {420, 420}), "button_draw");
  gm->FireWorksButton = &Button("FireWorksButton", gm->ModeGameParent,
                                At({1, 0.5f}, {0, 0}, {420, 420}), "button_fireworks");

  // Corner buttons rest where the transitions bring them back: x 10, 90, -12 from their anchors.
  // The bottom row stands above the banner's space, which is lower on a landscape screen.
  const float bottom = 60 + BannerUnits(false);
  const float landscapeBottom = 60 + BannerUnits(true);
  gm->RateUsButton =
      &Button("RateUsButton", main, At({0, 1}, {10, -24}, {kCorner, kCorner}), "button_rate");
  gm->SettingsButton = &Button("SettingsButton", main, At({0, 0}, {90, bottom}, {kCorner, kCorner}),
                               "button_settings");
  gm->MoreGameButton = &Button("MoreGameButton", main, At({1, 1}, {-12, -24}, {kCorner, kCorner}),
                               "button_more_games");
  gm->NewGameButton = &Button("NewGameButton", main, At({1, 0}, {-90, bottom}, {kCorner, kCorner}),
                              "button_new_game");
  gm->PrivacyPolicyButton =
      &Button("PrivacyPolicyButton", main, At({0.5f, 0}, {0, bottom}, {kTouchTarget, kTouchTarget}),
              "button_privacy");
  for (engine::Button* b : {gm->SettingsButton, gm->NewGameButton, gm->PrivacyPolicyButton}) {
    auto* rt = b->object().GetComponent<engine::RectTransform>();
    ui::Place place = At(rt->anchorMin(), rt->anchoredPosition(), rt->sizeDelta());
    place.position.y = landscapeBottom;
    Landscape(&b->object(), place);
  }
  gm->RateUsButton->onClick.Bind(gm, [](GameManager& g) { g.ShowRateUsPanel(true); });
  gm->SettingsButton->onClick.Bind(gm, [](GameManager& g) { g.ShowOption(true); });
  gm->MoreGameButton->onClick.Bind(gm, [](GameManager& g) { g.ShowMoreGame(true); });
  Gallery(main);
  return main;
}

void Builder::Gallery(SceneObject* mainParent) {
  SceneObject* gallery = ui::Rect(scene, "ScrollRectImage", mainParent, Stretch());
  ui::Image(scene, "GalleryBackground", gallery, Stretch(), nullptr, ColorF{1, 0.96f, 0.86f, 1});
  auto& scroll = gallery->AddComponent<engine::ScrollRect>();
  scroll.horizontal = false;
  scroll.vertical = true;
  scroll.movementType = engine::ScrollRect::MovementType::Elastic;
  SceneObject* viewport = ui::Rect(scene, "Viewport", gallery, Stretch(0, 0, 0, 190));
  viewport->AddComponent<engine::RectMask>();
  // The content hangs from the viewport's top; the gallery sets its height from the rows.
  SceneObject* content = ui::Rect(scene, "Content", viewport, ui::EdgeStrip(1, 400));
  auto& grid = content->AddComponent<engine::GridLayoutGroup>();
  const GalleryConfig& g = assets.config().gallery;
  grid.cellSize = g.CellSize;
  grid.spacing = g.Spacing;
  grid.padding = {g.PaddingLeft, g.PaddingRight, g.PaddingTop, g.PaddingBottom};
  // The configured columns at least, more where they fit (a tablet, a landscape screen); the
  // content's height follows the rows when the screen changes.
  grid.constraint = engine::GridLayoutGroup::Constraint::MinColumnCount;
  grid.constraintCount = g.Columns;
  grid.fitsHeightToRows = true;
  grid.childAlignment = engine::TextAnchor::UpperCenter;
  scroll.viewport = viewport->GetComponent<engine::RectTransform>();
  scroll.content = content->GetComponent<engine::RectTransform>();
  scroll.decelerationRate = assets.config().snap.DecelerationRate;
  engine::Button& back = OnBackKey(Button(
      "GalleryBackButton", gallery, At({0, 1}, {24, -24}, {kCorner, kCorner}), "button_back"));
  back.onClick.Bind(gm, [](GameManager& m) { m.BackToMain(); });
  gm->ScrollRectImage = &scroll;
  // Under the gallery, not the content: the gallery builds its tiles while the content is empty.
  gm->ImageTemplate = BuildTileTemplate(scene, assets, gallery);
  // A tile's choice, kept by every tile made from the template: a plain picture asks for an
  // interstitial before it is selected and opened; a locked one is selected and offers its
  // video.
  auto& tile = *gm->ImageTemplate->GetComponent<SetImage>();
  tile.onChoice.Bind(ads, [](AdManager& a, const TileChoice& c) {
    if (!c.locked) a.ShowInterstitial();
  });
  tile.onChoice.Bind(gm, [](GameManager& m, const TileChoice& c) {
    m.SelectedImage = c.image;
    m.SelectedImageID = c.id;
    if (c.replay && m.painter) m.painter->PlayWhenOpened();
    if (c.locked)
      m.ShowWatchAd(true);
    else
      m.Play();
  });
  if (assets.config().edition.OwnPictures) OwnPictures(gallery);
  gallery->SetActive(false);
}
