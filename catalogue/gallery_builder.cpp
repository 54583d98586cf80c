// The gallery's tiles: built from the tile template and the catalogue, refreshed from the
// pictures the child has saved.
#include "catalogue/gallery_builder.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "catalogue/image_manager.h"
#include "catalogue/set_image.h"
#include "catalogue/texture_store.h"
#include "platform/anim/animations.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/gfx/sprite.h"
#include "platform/imaging/resample.h"
#include "platform/imaging/shrink.h"
#include "platform/store/png_codec.h"
#include "platform/store/settings_store.h"
#include "platform/ui/graphic.h"
#include "platform/ui/layout.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"

using engine::SceneObject;
using engine::SpriteImage;

namespace {
// The refreshed tile shakes once the overlay has started to fade in again.
constexpr float kRefreshShakeDelay = 0.7f;
constexpr int kThumbnailShrink = GalleryBuilder::kThumbnailShrink;

// The sprite of a thumbnail, pivot at the centre. It is drawn only, like the line art: its
// pixels (and, once the gallery is out of sight, its GPU copy) go, and come back from its small
// PNG, so saved pictures cost a few kilobytes each however many there are.
std::shared_ptr<SpriteImage> ThumbnailSprite(TextureStore::Thumbnail thumbnail) {
  auto shared = std::make_shared<engine::PixelTexture>(std::move(thumbnail.picture));
  if (thumbnail.png.empty()) thumbnail.png = engine::EncodePng(*shared);
  auto png = std::make_shared<const std::vector<uint8_t>>(std::move(thumbnail.png));
  const int w = shared->width(), h = shared->height();
  if (!png->empty()) {
    shared->SetPixelSource([png, w, h]() -> std::optional<std::vector<engine::Color8>> {
      engine::PngDecodeResult again = engine::DecodePng(*png);
      if (!again.ok() || again.texture->width() != w || again.texture->height() != h)
        return std::nullopt;
      return std::move(*again.texture).TakePixels();
    });
    shared->DropPixels();
  }
  auto sprite = SpriteImage::FromTexture(shared);
  sprite->rect = {0, 0, shared->width(), shared->height()};
  sprite->pivot = {0.5f, 0.5f};
  return sprite;
}

// The tile's thumbnail made from the whole saved picture, and stored for the next time.
std::shared_ptr<SpriteImage> StoredThumbnail(const std::string& key,
                                             const engine::PixelTexture& picture) {
  engine::PixelTexture small = engine::ShrinkBy(picture, kThumbnailShrink);
  if (std::optional<TextureStore::Thumbnail> kept = TextureStore::WriteThumbnail(key, small))
    return ThumbnailSprite(std::move(*kept));
  return ThumbnailSprite({std::move(small), {}});
}

// The saved colouring of a picture made small from the whole picture (its thumbnail stored
// again), or its line art when nothing usable is stored.
std::shared_ptr<SpriteImage> SavedOrLineArt(int id, const ColoringImage& record) {
  const std::string key = TextureStore::KeyFor(id);
  std::optional<engine::PixelTexture> texture = TextureStore::ReadTextureFromStore(key);
  if (!texture) return record.OriginImage;
  // An earlier version stored its screen's whole drawing area, the picture fitted inside it
  // with paper beside it: the tile shows that part, as the canvas does. The line art's own
  // copy gives the picture's proportions; a stored picture of about those proportions (this
  // version stores the picture alone) is taken whole.
  const engine::PixelTexture* art =
      record.OriginImage ? record.OriginImage->texture.get() : nullptr;
  if (art && art->width() > 0 && art->height() > 0) {
    const engine::Placement part =
        engine::FitInside(art->width(), art->height(), texture->width(), texture->height());
    if (part.width * 100 < texture->width() * 99 || part.height * 100 < texture->height() * 99)
      return StoredThumbnail(key, engine::Cut(*texture, part));
  }
  return StoredThumbnail(key, *texture);
}

// What a tile shows of a saved picture when the gallery first opens: its stored thumbnail, or,
// when there is none (a picture saved by an earlier version) or it cannot be read, one made
// from the picture.
std::shared_ptr<SpriteImage> SavedThumbnailOrLineArt(int id, const ColoringImage& record) {
  if (std::optional<TextureStore::Thumbnail> stored =
          TextureStore::ReadThumbnail(TextureStore::KeyFor(id)))
    return ThumbnailSprite(std::move(*stored));
  return SavedOrLineArt(id, record);
}
}  // namespace

GalleryBuilder::GalleryBuilder(const ImageManager& catalogue, engine::ScrollRect& gallery)
    : catalogue_(catalogue), gallery_(gallery) {}

bool GalleryBuilder::Built() const {
  return gallery_.content && gallery_.content->object().childCount() > 0;
}

void GalleryBuilder::Refresh(int id, const engine::Image* picture,
                             std::optional<TextureStore::Thumbnail> saved) {
  const ColoringImage* record = catalogue_.Record(id);
  if (!record) return;
  if (SetImage* tile = TileOf(picture)) {
    std::shared_ptr<SpriteImage> sprite =
        saved ? ThumbnailSprite(std::move(*saved)) : SavedOrLineArt(id, *record);
    tile->LoadImage(std::move(sprite), record->Ads, record->Locked, record->URL);
    if (id == TextureStore::kBlankPageId)
      tile->ShowHint(!engine::SettingsStore::Current().HasKey(TextureStore::KeyFor(id)));
    engine::Animations::ShakeScale(&tile->object(), 0.3f, 0.4f).SetDelay(kRefreshShakeDelay);
  }
}

SetImage* GalleryBuilder::AddTile(const SceneObject& tileTemplate, int id,
                                  const std::string& name) {
  const ColoringImage& record = *catalogue_.Record(id);
  SceneObject& contentObject = gallery_.content->object();
  SceneObject* tile = contentObject.scene().Instantiate(tileTemplate, &contentObject);
  // The template is kept inactive; its copies are the visible tiles.
  tile->SetActive(true);
  tile->SetName(name);
  SetImage* setImage = tile->GetComponent<SetImage>();
  setImage->LoadImage(record.OriginImage, record.Ads, record.Locked, record.URL);
  setImage->ID = id;
  setImage->Deletable = TextureStore::IsOwnPicture(id);
  const bool stored = engine::SettingsStore::Current().HasKey(TextureStore::KeyFor(id));
  if (id == TextureStore::kBlankPageId) setImage->ShowHint(!stored);
  // A saved painting is read when its tile is first shown, not at start-up; only pictures
  // with a stored key are read at all, so a first start reads nothing.
  if (stored)
    setImage->ShowLater([catalogue = &catalogue_, id]() -> std::shared_ptr<SpriteImage> {
      const ColoringImage* r = catalogue->Record(id);
      return r ? SavedThumbnailOrLineArt(id, *r) : nullptr;
    });
  return setImage;
}

void GalleryBuilder::FitContent() {
  engine::RectTransform& content = *gallery_.content;
  SceneObject& contentObject = content.object();
  int tiles = 0;
  for (size_t i = 0; i < contentObject.childCount(); ++i)
    if (contentObject.child(i)->activeSelf()) ++tiles;
  // The content becomes exactly as tall as the grid; its width comes from its anchors.
  if (auto* grid = contentObject.GetComponent<engine::GridLayoutGroup>())
    content.SetSizeDelta({0, GridHeight(tiles, *grid)});
}

std::string GalleryBuilder::OwnPictureTileName(int slot) {
  return "OwnPicture " + std::to_string(slot);
}

bool GalleryBuilder::Build(const SceneObject* tileTemplate, float bottomOffset,
                           const SceneObject* addTileTemplate) {
  if (!tileTemplate || !tileTemplate->GetComponent<SetImage>()) {
    engine::Log("Gallery: the tile template is missing or has no SetImage; nothing to show");
    return false;
  }
  const auto& pictures = catalogue_.coloringImage;
  // The blank page comes first and has a name of its own: the catalogue's tiles keep theirs.
  if (catalogue_.blankPage) AddTile(*tileTemplate, TextureStore::kBlankPageId, "BlankPageTile");
  for (int id = 0; id < static_cast<int>(pictures.size()); ++id) {
    // A picture without a tile (a promotion the edition leaves out) keeps its index: the
    // numbers after it stay those of the stored paintings and the lock list.
    if (catalogue_.HasTile(id)) AddTile(*tileTemplate, id, "Image " + std::to_string(id));
  }
  // The family's own pages follow the book's, then the tile that makes another.
  for (const ImageManager::OwnPicture& page : catalogue_.ownPictures)
    AddTile(*tileTemplate, page.id, OwnPictureTileName(TextureStore::kOwnPictureFirstId - page.id));
  if (catalogue_.OwnPictures && addTileTemplate) {
    SceneObject& contentObject = gallery_.content->object();
    SceneObject* add = contentObject.scene().Instantiate(*addTileTemplate, &contentObject);
    add->SetActive(true);
    add->SetName("AddPictureTile");
  }
  FitContent();
  // The gallery's bottom edge stands the banner's height above its anchor.
  if (auto* view = gallery_.object().GetComponent<engine::RectTransform>())
    view->SetOffsetMin({view->offsetMin().x, bottomOffset});
  return true;
}

SetImage* GalleryBuilder::AddOwnPictureTile(const SceneObject* tileTemplate, int id) {
  if (!tileTemplate || !tileTemplate->GetComponent<SetImage>() || !catalogue_.Record(id))
    return nullptr;
  SetImage* tile =
      AddTile(*tileTemplate, id, OwnPictureTileName(TextureStore::kOwnPictureFirstId - id));
  // Before the "+" tile, which stays last.
  SceneObject& contentObject = gallery_.content->object();
  for (size_t i = 0; i < contentObject.childCount(); ++i)
    if (contentObject.child(i)->name() == "AddPictureTile") {
      tile->object().SetSiblingIndex(static_cast<int>(i));
      break;
    }
  FitContent();
  ShakeTileToRest(&tile->object(), kRefreshShakeDelay);
  return tile;
}

void GalleryBuilder::RemoveOwnPictureTile(int id) {
  SceneObject& contentObject = gallery_.content->object();
  for (size_t i = 0; i < contentObject.childCount(); ++i) {
    SceneObject* tile = contentObject.child(i);
    const SetImage* setImage = tile->GetComponent<SetImage>();
    if (!setImage || setImage->ID != id || !tile->activeSelf()) continue;
    // Hidden now, so the grid closes up this frame; destroyed at the frame's end.
    tile->SetActive(false);
    contentObject.scene().Destroy(tile);
    break;
  }
  FitContent();
}

float GalleryBuilder::GridHeight(int items, const engine::GridLayoutGroup& grid) {
  // The grid's own count of columns: a gallery that fits its columns to the width has more
  // on a wide screen.
  int columns = 0, shapeRows = 0;
  grid.GridShape(items, columns, shapeRows);
  const float rows = static_cast<float>(shapeRows);
  return (grid.cellSize.y + grid.spacing.y) * rows + static_cast<float>(grid.padding.top) +
         static_cast<float>(grid.padding.bottom) - grid.spacing.y;
}
