#include "scene/tile_template.h"

#include "catalogue/set_image.h"
#include "platform/core/scene.h"
#include "scene/ui_factory.h"

using engine::SceneObject;
using engine::Vec2;

namespace {
// The card art leaves a white margin of 44 of its 512 pixels around the picture.
constexpr float kPictureInset = 44.f / 512.f;

// A rectangle between two fractions of the parent's rectangle, so it scales with the cell.
ui::Place Between(Vec2 min, Vec2 max) {
  ui::Place p;
  p.anchorMin = min;
  p.anchorMax = max;
  return p;
}

engine::Image& Icon(engine::Scene& scene, const char* name, SceneObject* parent, Vec2 min, Vec2 max,
                    std::shared_ptr<engine::SpriteImage> sprite) {
  engine::Image& icon = ui::Image(scene, name, parent, Between(min, max), std::move(sprite));
  // Taps go through to the tile.
  icon.raycastTarget = false;
  icon.object().SetActive(false);
  return icon;
}
}  // namespace

SceneObject* BuildTileTemplate(engine::Scene& scene, SceneAssets& assets, SceneObject* parent) {
  const Vec2 cell = assets.config().gallery.CellSize;
  // The card is the root's own graphic: the button's pressed tint then never points into a
  // child, which goes first when a tile is destroyed.
  engine::Button& button = ui::Button(scene, "ImageTemplate", parent,
                                      ui::At({0.5f, 0.5f}, {}, cell), assets.Ui("tile_frame"));
  button.pressedScale = 0.95f;
  SceneObject* root = &button.object();
  // The card fills the cell whatever its proportions, so the picture area below matches it.
  root->GetComponent<engine::Image>()->preserveAspect = false;
  // The card's white inside, where the picture goes.
  SceneObject* frame =
      ui::Rect(scene, "Frame", root,
               Between({kPictureInset, kPictureInset}, {1 - kPictureInset, 1 - kPictureInset}));
  // Pictures are portrait (1080 x 1600): preserveAspect fits them inside the card unstretched.
  engine::Image& picture = ui::Image(scene, "Picture", frame, ui::Stretch(), nullptr);
  picture.preserveAspect = true;

  engine::Image& adIcon =
      Icon(scene, "AdIcon", root, {0.64f, 0.64f}, {0.98f, 0.98f}, assets.Ui("icon_ad"));
  engine::Image& lockIcon =
      Icon(scene, "LockedIcon", root, {0.60f, 0.02f}, {0.98f, 0.40f}, assets.Ui("icon_lock"));

  auto& tile = root->AddComponent<SetImage>();
  tile.image = &picture;
  tile.LockedIcon = &lockIcon;
  tile.AdIcon = &adIcon;
  // The blank page's pencil, in the middle of its white page (the gallery shows it there
  // alone).
  if (assets.config().edition.BlankPage)
    tile.Hint =
        &Icon(scene, "BlankPageHint", root, {0.3f, 0.3f}, {0.7f, 0.7f}, assets.Ui("tool_pen"));

  button.onClick.Bind(&tile, [](SetImage& t) { t.OnClick(); });
  if (assets.config().edition.Replay) {
    // The play mark in the card's bottom-left corner: a small icon on a clear square of a
    // touch target's size, so that a child's finger finds it.
    constexpr float kTouch = 176;
    ui::Place corner = ui::At({0, 0}, {0, 0}, {kTouch, kTouch});
    corner.pivot = {0, 0};
    engine::Image& area =
        ui::Image(scene, "ReplayMark", root, corner, nullptr, engine::ColorF::Clear());
    engine::Button& play = area.object().AddComponent<engine::Button>();
    play.onClick.Bind(&tile, [](SetImage& t) { t.OnReplayClick(); });
    ui::Image(scene, "ReplayMarkIcon", &area.object(), Between({0.2f, 0.2f}, {0.75f, 0.75f}),
              assets.Ui("button_replay"))
        .raycastTarget = false;
    tile.ReplayMark = &area.object();
    area.object().SetActive(false);
  }

  root->SetActive(false);
  return root;
}
