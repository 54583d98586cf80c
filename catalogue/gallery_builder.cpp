// The gallery: one tile per catalogue picture under the gallery's grid content, showing the
// child's saved colouring where there is one and the line art otherwise. Built once at
// start-up; afterwards only the tile of the picture just coloured is refreshed.
#include <memory>
#include <string>

#include "app/game_manager.h"
#include "catalogue/image_manager.h"
#include "catalogue/set_image.h"
#include "catalogue/texture_store.h"
#include "platform/anim/animations.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/gfx/sprite.h"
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

// A sprite over the whole texture, pivot at the centre.
std::shared_ptr<SpriteImage> Thumbnail(engine::PixelTexture texture) {
  auto shared = std::make_shared<engine::PixelTexture>(std::move(texture));
  auto sprite = SpriteImage::FromTexture(shared);
  sprite->rect = {0, 0, shared->width(), shared->height()};
  sprite->pivot = {0.5f, 0.5f};
  return sprite;
}

// The saved colouring of a picture, or its line art when nothing usable is stored.
std::shared_ptr<SpriteImage> SavedOrLineArt(int id, const ColoringImage& record) {
  if (auto texture = TextureStore::ReadTextureFromStore(TextureStore::KeyFor(id)))
    return Thumbnail(std::move(*texture));
  return record.OriginImage;
}
}  // namespace

void GameManager::LoadImage() {
  ImageManager* catalogue = ImageManager::instance;
  engine::RectTransform* content = ScrollRectImage ? ScrollRectImage->content : nullptr;
  if (!catalogue || !content) {
    engine::Log("Gallery: no catalogue or no gallery content; nothing to show");
    return;
  }
  const auto& pictures = catalogue->coloringImage;
  SceneObject& contentObject = content->object();

  if (contentObject.childCount() > 0) {
    // Refresh: the painter has just saved the selected picture.
    if (SelectedImageID < 0 || SelectedImageID >= static_cast<int32_t>(pictures.size())) {
      ImageLoaded = true;
      return;
    }
    const ColoringImage& record = pictures[SelectedImageID];
    if (SetImage* tile = TileOf(SelectedImage)) {
      tile->LoadImage(SavedOrLineArt(SelectedImageID, record), record.Ads, record.Locked,
                      record.URL);
      engine::Animations::ShakeScale(&tile->object(), 0.3f, 0.4f).SetDelay(kRefreshShakeDelay);
    }
    ImageLoaded = true;
    return;
  }

  if (!ImageTemplate || !ImageTemplate->GetComponent<SetImage>()) {
    engine::Log("Gallery: the tile template is missing or has no SetImage; nothing to show");
    return;
  }
  engine::SettingsStore& store = engine::SettingsStore::Current();
  engine::Scene& scene = contentObject.scene();
  for (int id = 0; id < static_cast<int>(pictures.size()); ++id) {
    const ColoringImage& record = pictures[id];
    SceneObject* tile = scene.Instantiate(*ImageTemplate, &contentObject);
    // The template is kept inactive; its copies are the visible tiles.
    tile->SetActive(true);
    tile->SetName("Image " + std::to_string(id));
    // Only pictures with a stored key are decoded, so a first start reads nothing.
    std::shared_ptr<SpriteImage> sprite =
        store.HasKey(TextureStore::KeyFor(id)) ? SavedOrLineArt(id, record) : record.OriginImage;
    SetImage* setImage = tile->GetComponent<SetImage>();
    setImage->LoadImage(std::move(sprite), record.Ads, record.Locked, record.URL);
    setImage->ID = id;
  }

  // The content becomes exactly as tall as the grid; its width comes from its anchors.
  if (auto* grid = contentObject.GetComponent<engine::GridLayoutGroup>())
    content->SetSizeDelta(
        {0, CalculateLayoutInputVertical(static_cast<int>(pictures.size()), *grid)});
  // The gallery's bottom edge stands the banner's height above its anchor.
  if (auto* view = ScrollRectImage->object().GetComponent<engine::RectTransform>())
    view->SetOffsetMin({view->offsetMin().x, offsetMin});
  ImageLoaded = true;
}

void GameManager::UnlockSelectedTile() {
  if (SetImage* tile = TileOf(SelectedImage)) tile->Unlock();
}
