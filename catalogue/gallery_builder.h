// GalleryBuilder: the gallery's tiles, one per catalogue picture under the gallery's grid
// content (after the blank page's, when the edition has one), showing the child's saved
// colouring (at a quarter of its size) where there is one and the line art otherwise.
// Built once at start-up, each tile with its line art; a tile of a saved painting shows the
// painting's stored thumbnail from its first showing on (the gallery opening). Afterwards
// only the tile of the picture just coloured is refreshed.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "catalogue/texture_store.h"

namespace engine {
class PixelTexture;
class GridLayoutGroup;
class Image;
class ScrollRect;
class SceneObject;
}  // namespace engine
class ImageManager;
class SetImage;

class GalleryBuilder {
public:
  // The gallery is the scroll view whose content holds the tiles; it must have a content.
  // Saved pictures beyond the store's limit are not decoded (the line art shows instead).
  GalleryBuilder(const ImageManager& catalogue, engine::ScrollRect& gallery);

  // Whether the tiles exist already (the content has children).
  bool Built() const;
  // Copies the (inactive) tile template once per picture that has a tile, sizes the content to the
  // grid and raises the gallery's bottom edge by bottomOffset (the banner's height). False, with a
  // log line, when the template is missing or has no SetImage.
  // With OwnPictures, the pages made from photos follow the catalogue's tiles ("OwnPicture
  // <slot>", deletable by a long press), and a copy of addTileTemplate, "AddPictureTile",
  // comes last.
  bool Build(const engine::SceneObject* tileTemplate, float bottomOffset,
             const engine::SceneObject* addTileTemplate = nullptr);
  // A tile for the page made from a photo with this id (its record in the catalogue already),
  // placed before AddPictureTile; the grid grows to hold it. The new tile, or nullptr.
  SetImage* AddOwnPictureTile(const engine::SceneObject* tileTemplate, int id);
  // Takes the tile of that page away (at the frame's end) and shrinks the grid.
  void RemoveOwnPictureTile(int id);
  // The tile name of the page in `slot`.
  static std::string OwnPictureTileName(int slot);
  // Shows picture `id`'s saved colouring (or its line art) on the tile of `picture` and shakes
  // it; nothing for an id of no picture (see ImageManager::Record) or a picture on no tile.
  // `saved`, when given, is the thumbnail of the painting just stored (the shrink by
  // kThumbnailShrink), shown instead of decoding the store again.
  void Refresh(int id, const engine::Image* picture,
               std::optional<TextureStore::Thumbnail> saved = std::nullopt);
  // Tiles show saved paintings at 1 / kThumbnailShrink of their width and height, as they show
  // the line art: a tile never holds a whole canvas.
  static constexpr int kThumbnailShrink = 4;
  // Height a grid layout needs for `items` tiles (rows rounded up; one spacing fewer than rows).
  static float GridHeight(int items, const engine::GridLayoutGroup& grid);

private:
  // One tile of picture `id` under the content, named `name`.
  SetImage* AddTile(const engine::SceneObject& tileTemplate, int id, const std::string& name);
  // Sizes the content to its active tiles.
  void FitContent();

  const ImageManager& catalogue_;
  engine::ScrollRect& gallery_;
};
