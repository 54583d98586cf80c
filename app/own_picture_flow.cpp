/*
 * Turns photos handed over by the platform into colouring pages and deletes them again, with one
 * panel serving both messages and the delete question. Adding runs from the gate to the platform's
 * request, and the picture arrives later through the handler, which stores it, records it in the
 * catalogue and adds a tile if the gallery is built. Deleting spans two calls: deleting_ carries
 * the page id from the question to its confirmation.
 */
#include "app/own_picture_flow.h"

#include <algorithm>

#include "app/game_manager.h"
#include "catalogue/gallery_builder.h"
#include "catalogue/image_manager.h"
#include "catalogue/own_pictures.h"
#include "platform/core/fields.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "widgets/parent_gate.h"

void OwnPictureFlow::Awake() {
  engine::picture_source::SetHandler(
      [this](engine::picture_source::Picked picked) { Take(std::move(picked)); });
}

void OwnPictureFlow::OnDestroy() {
  // The handler captures this, so it must not outlive the object.
  engine::picture_source::SetHandler(nullptr);
}

void OwnPictureFlow::AddPicture() {
  ParentGate::Through([this] {
    // Refused before the parent chooses a photo that could not be kept.
    if (own_pictures::Full()) return Show(own_pictures::kFullMessage, false);
    if (!engine::picture_source::Request()) Show(kHowToAdd, false);
  });
}

void OwnPictureFlow::Take(engine::picture_source::Picked picked) {
  ImageManager* catalogue = ImageManager::instance;
  if (!catalogue || !catalogue->OwnPictures) return;
  if (!picked.picture) return Show(picked.error, false);
  // A dropped picture gets here without passing AddPicture's check for room, so a negative slot
  // has to be handled here too.
  const own_pictures::Added added = own_pictures::AddFromPhoto(*picked.picture);
  if (added.slot < 0) {
    engine::Log("OwnPictures: no page from " + picked.name + ": " + added.error);
    return Show(added.error, false);
  }
  const int id = own_pictures::IdOf(added.slot);
  catalogue->ownPictures.push_back({id, own_pictures::RecordFor(added.slot)});
  // Once the gallery has its tiles the page gets one now; before, the gallery builds it.
  GameManager* gm = GameManager::instance;
  if (gm && gm->ScrollRectImage && gm->ScrollRectImage->content) {
    GalleryBuilder gallery(*catalogue, *gm->ScrollRectImage);
    if (gallery.Built()) gallery.AddOwnPictureTile(gm->ImageTemplate, id);
  }
}

void OwnPictureFlow::AskToDelete(int id) {
  ParentGate::Through([this, id] {
    // Set only once the gate lets the parent through; Show leaves it alone when its second
    // argument is true.
    deleting_ = id;
    Show("Delete this picture and its colouring?", true);
  });
}

void OwnPictureFlow::ConfirmDelete() {
  // Copied first because Close resets deleting_ to 0.
  const int id = deleting_;
  Close();
  ImageManager* catalogue = ImageManager::instance;
  if (!catalogue || !TextureStore::IsOwnPicture(id)) return;
  own_pictures::Remove(own_pictures::SlotOf(id));
  std::erase_if(catalogue->ownPictures,
                [id](const ImageManager::OwnPicture& page) { return page.id == id; });
  GameManager* gm = GameManager::instance;
  if (!gm) return;
  // The controller forgets the tile it last opened when that tile goes.
  if (gm->SelectedImageID == id) gm->SelectedImage = nullptr;
  if (gm->ScrollRectImage && gm->ScrollRectImage->content)
    GalleryBuilder(*catalogue, *gm->ScrollRectImage).RemoveOwnPictureTile(id);
}

void OwnPictureFlow::Close() {
  deleting_ = 0;
  if (Panel) Panel->SetActive(false);
}

bool OwnPictureFlow::IsOpen() const {
  return Panel && Panel->activeSelf();
}

void OwnPictureFlow::Show(const std::string& text, bool asksToDelete) {
  // A message replaces an open question: if page 7 was being asked about and a dropped photo is
  // refused, deleting_ goes from 7 to 0 and the delete button is hidden, so the OK cannot touch
  // page 7.
  if (!asksToDelete) deleting_ = 0;
  if (Message) Message->text = text;
  if (OkButton) OkButton->SetActive(!asksToDelete);
  if (DeleteButton) DeleteButton->SetActive(asksToDelete);
  if (KeepButton) KeepButton->SetActive(asksToDelete);
  if (Panel) Panel->SetActive(true);
}

void OwnPictureFlow::Reflect(engine::FieldVisitor& v) {
  v.Ref("Panel", Panel);
  v.Ref("Message", Message);
  v.Ref("OkButton", OkButton);
  v.Ref("DeleteButton", DeleteButton);
  v.Ref("KeepButton", KeepButton);
  v.Field("deleting", deleting_);
}
