// The colouring pages made from the family's photos: each page's line art is kept in the
// settings store as a PNG under "own_picture_<n>" (n, its slot, 0 to 23), a small copy for its
// tile beside it, and the child's painting of it under "image_own_<n>" like any painting. The
// gallery's order of the pages is kept under "own_pictures", but the line-art keys alone say
// which pages exist, so a lost or broken order loses no page.
//
// Limits: at most TextureStore::kMaxOwnPictures pages, each line art at most kMaxLineArtBytes
// as a PNG; a page whose line art cannot be read whole is kept aside with its painting
// (TextureStore::KeepAside) and dropped from the gallery, with a log line.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/image_manager.h"
#include "catalogue/texture_store.h"
#include "platform/core/pixel_texture.h"

namespace own_pictures {

inline constexpr int kMaxPages = TextureStore::kMaxOwnPictures;
inline constexpr size_t kMaxLineArtBytes = 4u << 20;
inline constexpr const char* kOrderKey = "own_pictures";

inline int IdOf(int slot) {
  return TextureStore::kOwnPictureFirstId - slot;
}
inline int SlotOf(int id) {
  return TextureStore::kOwnPictureFirstId - id;
}
inline std::string LineArtKey(int slot) {
  return "own_picture_" + std::to_string(slot);
}

// What a parent reads when the pages are all used.
inline constexpr const char* kFullMessage =
    "There is no room for another picture: 24 of your own are kept. Hold a finger on one of "
    "them to delete it, then add this one again.";

// The slots of the stored pages in gallery order, each line art checked whole; a damaged one
// is kept aside and dropped (its slot is free again).
std::vector<int> LoadSlots();
// The gallery's record of the page in `slot`: its tile's small copy now, its whole line art
// when it opens.
ColoringImage RecordFor(int slot);

struct Added {
  int slot = -1;      // the new page's slot, or -1 when nothing was stored
  std::string error;  // why not, for the parent to read
};
// Makes a page from the photo (photo_page::MakePage at the canvas size a picture of its
// proportions gets) and stores it in the first free slot, last in the gallery's order.
Added AddFromPhoto(const engine::PixelTexture& photo);
// Stores a page already made; refused when every slot is used or its PNG is too large.
Added Store(const engine::PixelTexture& page);
// Deletes the page in `slot`: its line art, its painting, their small copies, its place.
void Remove(int slot);
// Whether another page has room.
bool Full();

}  // namespace own_pictures
