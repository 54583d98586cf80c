/*
 * Maps a picture id to its record, trying the blank page and own pages before plain indices, and
 * shows the catalogue's state to a field visitor.
 */
#include "catalogue/image_manager.h"

#include "catalogue/texture_store.h"

bool ImageManager::HasTile(int id) const {
  if (id < 0 || id >= static_cast<int>(coloringImage.size())) return false;
  return PromotionTiles || !coloringImage[id].Ads;
}

const ColoringImage* ImageManager::Record(int id) const {
  if (id == TextureStore::kBlankPageId) return blankPage ? &*blankPage : nullptr;
  if (TextureStore::IsOwnPicture(id)) {
    for (const OwnPicture& page : ownPictures)
      if (page.id == id) return &page.record;
    // An own-picture id with no page stops here and is never tried as an index.
    return nullptr;
  }
  if (id < 0 || id >= static_cast<int>(coloringImage.size())) return nullptr;
  // Points into the vector, so adding entries can leave it dangling.
  return &coloringImage[id];
}

void ImageManager::Reflect(engine::FieldVisitor& v) {
  // A local copy: changing it would not resize the list.
  int count = static_cast<int>(coloringImage.size());
  v.Field("pictures", count);
  for (size_t i = 0; i < coloringImage.size(); ++i)
    v.Field("coloringImage[" + std::to_string(i) + "].Locked", coloringImage[i].Locked);
  v.Field("PromotionTiles", PromotionTiles);
  int own = static_cast<int>(ownPictures.size());
  v.Field("ownPictures", own);
}
