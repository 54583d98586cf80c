// The pages made from photos, in the settings store: made, stored within their bounds, checked
// at start, deleted.
#include "catalogue/own_pictures.h"

#include <algorithm>
#include <memory>
#include <set>
#include <sstream>

#include "catalogue/picture_canvas.h"
#include "imaging/photo_page.h"
#include "platform/core/log.h"
#include "platform/gfx/sprite.h"
#include "platform/imaging/shrink.h"
#include "platform/store/base64.h"
#include "platform/store/png_check.h"
#include "platform/store/png_codec.h"
#include "platform/store/settings_store.h"

namespace own_pictures {
namespace {

// The tile's copy is made as the gallery makes its copies of paintings.
constexpr int kTileShrink = 4;

engine::SettingsStore& Store() {
  return engine::SettingsStore::Current();
}

bool Used(int slot) {
  return Store().HasKey(LineArtKey(slot));
}

std::vector<int> ReadOrder() {
  std::vector<int> order;
  std::set<int> seen;
  std::stringstream text(Store().GetString(kOrderKey, ""));
  std::string item;
  while (std::getline(text, item, ',')) {
    char* end = nullptr;
    const long slot = std::strtol(item.c_str(), &end, 10);
    if (item.empty() || *end != '\0' || slot < 0 || slot >= kMaxPages) continue;
    if (seen.insert(static_cast<int>(slot)).second) order.push_back(static_cast<int>(slot));
  }
  return order;
}

void WriteOrder(const std::vector<int>& order) {
  std::string text;
  for (int slot : order) {
    if (!text.empty()) text += ',';
    text += std::to_string(slot);
  }
  Store().SetString(kOrderKey, text);
}

// The value and what is kept beside it: its thumbnail and, for a painting, its replay record.
void DeleteWithThumbnail(const std::string& key) {
  for (const std::string& k :
       {key, TextureStore::ThumbnailKeyFor(key), TextureStore::ReplayKeyFor(key)})
    if (Store().HasKey(k)) Store().DeleteKey(k);
}

// Why the stored line art of `slot` cannot be used; empty when it can.
std::string LineArtProblem(int slot) {
  std::optional<std::vector<uint8_t>> png =
      engine::Base64Decode(Store().GetString(LineArtKey(slot), ""));
  if (!png) return "not Base64";
  return engine::PngProblem(*png, {.maxPixels = TextureStore::kMaxPixels});
}

// A damaged page goes from the gallery, its line art and its painting kept under their side
// keys, so a later version (or a grown-up) may still have them.
void Drop(int slot, const std::string& why) {
  engine::Log("OwnPictures: the line art of page " + std::to_string(slot) + " cannot be read (" +
              why + "); the page is kept aside and left out");
  TextureStore::KeepAside(LineArtKey(slot));
  const std::string painting = TextureStore::KeyFor(IdOf(slot));
  if (Store().HasKey(painting)) TextureStore::KeepAside(painting);
  DeleteWithThumbnail(LineArtKey(slot));
  DeleteWithThumbnail(painting);
}

// A sprite of the texture pivoted at its centre.
std::shared_ptr<engine::SpriteImage> Sprite(std::shared_ptr<engine::PixelTexture> texture) {
  const int w = texture->width(), h = texture->height();
  auto sprite = engine::SpriteImage::FromTexture(std::move(texture));
  sprite->rect = {0, 0, w, h};
  sprite->pivot = {0.5f, 0.5f};
  return sprite;
}

// The tile's copy as a drawn-only sprite whose pixels come back from its small PNG, as the
// gallery's thumbnails do: two dozen pages cost a few kilobytes each while the gallery is
// out of sight.
std::shared_ptr<engine::SpriteImage> TileSprite(TextureStore::Thumbnail thumbnail) {
  auto texture = std::make_shared<engine::PixelTexture>(std::move(thumbnail.picture));
  auto png = std::make_shared<const std::vector<uint8_t>>(std::move(thumbnail.png));
  const int w = texture->width(), h = texture->height();
  if (!png->empty()) {
    texture->SetPixelSource([png, w, h]() -> std::optional<std::vector<engine::Color8>> {
      engine::PngDecodeResult again = engine::DecodePng(*png);
      if (!again.ok() || again.texture->width() != w || again.texture->height() != h)
        return std::nullopt;
      return std::move(*again.texture).TakePixels();
    });
    texture->DropPixels();
  }
  return Sprite(std::move(texture));
}

}  // namespace

std::vector<int> LoadSlots() {
  const std::vector<int> stored = ReadOrder();
  std::vector<int> order;
  for (int slot : stored)
    if (Used(slot)) order.push_back(slot);
  // A page the order does not name (the order lost or broken) is still a page: it comes last.
  for (int slot = 0; slot < kMaxPages; ++slot)
    if (Used(slot) && std::find(order.begin(), order.end(), slot) == order.end())
      order.push_back(slot);
  std::vector<int> kept;
  for (int slot : order) {
    if (std::string why = LineArtProblem(slot); !why.empty())
      Drop(slot, why);
    else
      kept.push_back(slot);
  }
  if (kept != stored) {
    WriteOrder(kept);
    if (!Store().Save() && Store().isOpen())
      engine::Log("OwnPictures: the settings store could not save the pages' order");
  }
  return kept;
}

ColoringImage RecordFor(int slot) {
  ColoringImage record;
  record.Name = "my-picture-" + std::to_string(slot + 1);
  const std::string key = LineArtKey(slot);
  std::optional<TextureStore::Thumbnail> small = TextureStore::ReadThumbnail(key);
  if (!small) {
    // Made again from the whole line art (and kept) when its copy is missing or unreadable.
    if (std::optional<engine::PixelTexture> art = TextureStore::ReadTextureFromStore(key))
      small = TextureStore::WriteThumbnail(key, engine::ShrinkBy(*art, kTileShrink));
  }
  if (small) record.OriginImage = TileSprite(std::move(*small));
  record.LoadLineArt = [key]() -> std::shared_ptr<engine::SpriteImage> {
    std::optional<engine::PixelTexture> art = TextureStore::ReadTextureFromStore(key);
    if (!art) {
      engine::Log("OwnPictures: " + key + " cannot be read to open it");
      return nullptr;
    }
    return Sprite(std::make_shared<engine::PixelTexture>(std::move(*art)));
  };
  return record;
}

bool Full() {
  for (int slot = 0; slot < kMaxPages; ++slot)
    if (!Used(slot)) return false;
  return true;
}

Added AddFromPhoto(const engine::PixelTexture& photo) {
  // Refused before the work of making the page.
  if (Full()) return {-1, kFullMessage};
  // The canvas any picture of the photo's proportions is painted at; the page fills it.
  const picture_canvas::Size canvas = picture_canvas::SizeFor(photo.width(), photo.height());
  photo_page::Result made = photo_page::MakePage(photo, {canvas.width, canvas.height});
  if (made.page.empty()) {
    std::string why = made.error.empty() ? "no lines could be found in it" : made.error;
    return {-1, "No colouring page could be made from this picture: " + why + "."};
  }
  return Store(made.page);
}

Added Store(const engine::PixelTexture& page) {
  int slot = 0;
  while (slot < kMaxPages && Used(slot)) ++slot;
  if (slot == kMaxPages) return {-1, kFullMessage};
  std::vector<uint8_t> png = engine::EncodePng(page);
  if (png.empty()) return {-1, "The page could not be kept (out of memory)."};
  if (png.size() > kMaxLineArtBytes)
    return {-1, "This picture has too much detail to make a colouring page of it."};
  // A painting left under the slot's key by an earlier page is kept aside, never overwritten.
  const std::string painting = TextureStore::KeyFor(IdOf(slot));
  if (Store().HasKey(painting)) {
    TextureStore::KeepAside(painting);
    DeleteWithThumbnail(painting);
  }
  Store().SetString(LineArtKey(slot), engine::Base64Encode(png));
  std::vector<int> order = ReadOrder();
  std::erase(order, slot);
  order.push_back(slot);
  WriteOrder(order);
  // Saves the line art and the order with the tile's copy.
  if (!TextureStore::WriteThumbnail(LineArtKey(slot), engine::ShrinkBy(page, kTileShrink)) &&
      !Store().Save() && Store().isOpen())
    engine::Log("OwnPictures: the settings store could not save page " + std::to_string(slot));
  engine::Log("OwnPictures: page " + std::to_string(slot) + " made (" +
              std::to_string(page.width()) + " x " + std::to_string(page.height()) + ")");
  return {slot, {}};
}

void Remove(int slot) {
  if (slot < 0 || slot >= kMaxPages) return;
  DeleteWithThumbnail(LineArtKey(slot));
  DeleteWithThumbnail(TextureStore::KeyFor(IdOf(slot)));
  std::vector<int> order = ReadOrder();
  std::erase(order, slot);
  WriteOrder(order);
  if (!Store().Save() && Store().isOpen())
    engine::Log("OwnPictures: the settings store could not save the deletion of page " +
                std::to_string(slot));
}

}  // namespace own_pictures
