// The picture catalogue: the fixed list of colouring pictures in gallery order (index = picture
// id everywhere) and the promoted games.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/single_instance.h"
#include "platform/gfx/sprite.h"

struct ColoringImage {
  std::shared_ptr<engine::SpriteImage> OriginImage;  // the line art, as the gallery shows it
  std::string Name;  // the picture's file name without its extension (its fridge copy's name)
  // The line art for the painting screen at the picture's canvas size (picture_canvas.h),
  // made when the picture opens (the gallery keeps only small copies); unset, OriginImage
  // serves both.
  std::function<std::shared_ptr<engine::SpriteImage>()> LoadLineArt;
  bool Ads = false;  // a tile that links to another game instead of a picture
  std::string URL = "https://example.com/";
  bool Locked = false;  // overwritten from the lock list at start-up
};

struct MoreGame {
  std::shared_ptr<engine::SpriteImage> Icon;
  std::string GameName = "Put Your Game Name Here!";
  std::string GameURL = "https://example.com/";
};

// ImageManager::instance is the live catalogue (SingleInstance).
class ImageManager : public engine::SingleInstance<ImageManager> {
public:
  std::vector<ColoringImage> coloringImage;
  std::vector<MoreGame> moreGame;
  // Whether the gallery shows the Ads entries' tiles (the edition's PromotionTiles). Without,
  // those entries keep their place in the list, so every other picture keeps its index.
  bool PromotionTiles = true;

  // The blank page (the edition's BlankPage): white line art at canvas size, its tile first
  // in the gallery, its id TextureStore::kBlankPageId. Absent: no blank page.
  std::optional<ColoringImage> blankPage;

  // The pages made from photos (the edition's OwnPictures), in gallery order after the
  // catalogue's tiles: each with its id (TextureStore::IsOwnPicture) and its record.
  bool OwnPictures = false;
  struct OwnPicture {
    int id = 0;
    ColoringImage record;
  };
  std::vector<OwnPicture> ownPictures;

  // Whether picture `id` has a tile in the gallery.
  bool HasTile(int id) const;
  // The record of picture `id`: a catalogue entry, the blank page or a page made from a photo
  // for their ids; nullptr for any other id.
  const ColoringImage* Record(int id) const;

  void Reflect(engine::FieldVisitor& v) override;
};
