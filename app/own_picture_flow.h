// OwnPictureFlow: the pages made from the family's photos, in the game (the edition's
// OwnPictures). The "+" tile asks the platform for a picture through the grown-ups' gate; a
// picture handed in (picked, dropped or named on the command line) becomes a page, stored and
// given a tile before the "+" tile; a refusal (not a picture, damaged, too large, no lines,
// no room) is shown to the parent in a panel with an OK, and nothing is stored. A long press
// on a page's tile asks, through the gate, whether to delete it.
#pragma once

#include <string>

#include "platform/core/single_instance.h"
#include "platform/services/picture_source.h"

namespace engine {
class SceneObject;
class Text;
}  // namespace engine

class OwnPictureFlow : public engine::SingleInstance<OwnPictureFlow> {
public:
  engine::SceneObject* Panel = nullptr;         // OwnPicturePanel, hidden while closed
  engine::Text* Message = nullptr;              // OwnPictureMessage
  engine::SceneObject* OkButton = nullptr;      // OwnPictureOkButton: closes a message
  engine::SceneObject* DeleteButton = nullptr;  // DeleteOwnPictureButton: only when asking
  engine::SceneObject* KeepButton = nullptr;    // KeepOwnPictureButton: only when asking

  // The "+" tile's tap.
  void AddPicture();
  // A picture handed in by the platform.
  void Take(engine::picture_source::Picked picked);
  // A long press on the tile of page `id`.
  void AskToDelete(int id);
  // The panel's buttons.
  void ConfirmDelete();
  void Close();

  bool IsOpen() const;
  // What a parent reads on a desktop, which has no picker of its own.
  static constexpr const char* kHowToAdd =
      "To make a colouring page from a photo, drop the picture file on this window (or start "
      "the game with --add-picture FILE).";

  void Reflect(engine::FieldVisitor& v) override;

protected:
  void Awake() override;
  void OnDestroy() override;

private:
  void Show(const std::string& text, bool asksToDelete);
  int deleting_ = 0;  // the page the panel asks about; 0 while it asks about none
};
