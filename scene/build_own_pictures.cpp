// The pages made from photos in the scene (the edition's OwnPictures): the "+" tile's template,
// kept inactive under the gallery for the gallery to copy last; the panel that shows a
// refusal or asks before a page is deleted; the tiles' long press bound to that question.
#include "app/game_manager.h"
#include "app/own_picture_flow.h"
#include "catalogue/set_image.h"
#include "platform/core/color.h"
#include "platform/ui/text.h"
#include "scene/builder.h"

using engine::ColorF;
using engine::SceneObject;
using ui::At;

namespace {
// Above the screens and their panels, below the consent panel's canvas and the gate's: the
// gate opens over this panel when a deletion asks for it.
constexpr int kCanvasOrder = 45;
}  // namespace

void Builder::OwnPictures(SceneObject* gallery) {
  SceneObject* canvas = Canvas("OwnPictureCanvas", kCanvasOrder);
  auto& flow = canvas->AddComponent<OwnPictureFlow>();

  // The "+" tile: the tiles' card with the add-a-photo icon in it.
  const engine::Vec2 cell = assets.config().gallery.CellSize;
  engine::Button& add =
      Button("AddPictureTemplate", gallery, At({0.5f, 0.5f}, {}, cell), "tile_frame");
  add.pressedScale = 0.95f;
  add.object().GetComponent<engine::Image>()->preserveAspect = false;
  ui::Image(scene, "AddPictureIcon", &add.object(),
            At({0.5f, 0.5f}, {0, 0}, {cell.x * 0.6f, cell.x * 0.6f}), assets.Ui("icon_add_picture"))
      .raycastTarget = false;
  add.onClick.Bind(&flow, [](OwnPictureFlow& f) { f.AddPicture(); });
  add.object().SetActive(false);
  gm->AddPictureTemplate = &add.object();

  // A finger held on a page's tile asks whether to delete it (the catalogue's tiles are not
  // deletable and never ask).
  gm->ImageTemplate->GetComponent<SetImage>()->onLongPress.Bind(
      &flow, [](OwnPictureFlow& f, const TileChoice& c) { f.AskToDelete(c.id); });

  SceneObject* panel = Panel("OwnPicturePanel", canvas, At({0.5f, 0.5f}, {0, 0}, {900, 820}));
  SceneObject* dialog = panel->child(0);
  Landscape(dialog, At({0.5f, 0.5f}, {0, 0}, {1300, 700}));
  // The card's header band names what the panel is about.
  ui::Text(scene, "OwnPictureTitle", dialog, At({0.5f, 1}, {0, -70}, {760, 110}),
           "Your own pictures", 64, ColorF{0.25f, 0.2f, 0.35f, 1})
      .alignment = engine::TextAnchor::MiddleCenter;
  engine::Text& message =
      ui::Text(scene, "OwnPictureMessage", dialog, ui::Stretch(90, 300, 90, 170), "", 50,
               ColorF{0.25f, 0.2f, 0.35f, 1});
  message.alignment = engine::TextAnchor::MiddleCenter;
  engine::Button& ok = OnBackKey(
      Button("OwnPictureOkButton", dialog, At({0.5f, 0}, {0, 70}, {220, 220}), "button_yes"));
  ok.onClick.Bind(&flow, [](OwnPictureFlow& f) { f.Close(); });
  engine::Button& remove = Button("DeleteOwnPictureButton", dialog,
                                  At({0.5f, 0}, {-150, 70}, {220, 220}), "button_clear");
  remove.onClick.Bind(&flow, [](OwnPictureFlow& f) { f.ConfirmDelete(); });
  engine::Button& keep = OnBackKey(
      Button("KeepOwnPictureButton", dialog, At({0.5f, 0}, {150, 70}, {220, 220}), "button_close"));
  keep.onClick.Bind(&flow, [](OwnPictureFlow& f) { f.Close(); });
  flow.Panel = panel;
  flow.Message = &message;
  flow.OkButton = &ok.object();
  flow.DeleteButton = &remove.object();
  flow.KeepButton = &keep.object();
}
