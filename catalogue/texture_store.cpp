#include "catalogue/texture_store.h"

#include "platform/core/log.h"
#include "platform/store/base64.h"
#include "platform/store/png_codec.h"
#include "platform/store/settings_store.h"

namespace {
// Stores the PNG as Base64 text under key and saves the store; nothing for an empty encoding.
bool StorePng(const std::string& key, std::vector<uint8_t> png) {
  // Never replace a good picture by nothing: an empty encoding means the picture was unusable.
  if (png.empty()) {
    engine::Log("TextureStore: nothing to save under " + key);
    return false;
  }
  // The PNG goes once it is text: a whole picture is held in as few copies as possible.
  std::string text = engine::Base64Encode(png);
  png = {};
  engine::SettingsStore& store = engine::SettingsStore::Current();
  store.SetString(key, std::move(text));
  // The thumbnail of the picture replaced goes in the same save; the new one follows it.
  if (store.HasKey(TextureStore::ThumbnailKeyFor(key)))
    store.DeleteKey(TextureStore::ThumbnailKeyFor(key));
  // A store without a file has said so once when it opened; the picture lasts this run.
  if (!store.Save() && store.isOpen())
    engine::Log("TextureStore: the settings store could not save " + key);
  return true;
}
}  // namespace

bool TextureStore::WriteTextureToStore(const std::string& key,
                                       const engine::PixelTexture& texture) {
  return StorePng(key, engine::EncodePng(texture));
}

bool TextureStore::WriteRowsToStore(const std::string& key, int width, int height,
                                    const engine::PngRowSource& rows) {
  if (width <= 0 || height <= 0) return StorePng(key, {});
  return StorePng(key, engine::EncodePngRows(static_cast<uint32_t>(width),
                                             static_cast<uint32_t>(height), rows));
}

std::optional<engine::PixelTexture> TextureStore::ReadTextureFromStore(const std::string& key) {
  return ReadStored(key).texture;
}

TextureStore::Read TextureStore::ReadStored(const std::string& key) {
  const std::string text = engine::SettingsStore::Current().GetString(key, "");
  if (text.empty()) return {};
  std::optional<std::vector<uint8_t>> bytes = engine::Base64Decode(text);
  if (!bytes) {
    engine::Log("TextureStore: " + key + " is not valid Base64");
    return {std::nullopt, true};
  }
  engine::PngDecodeResult decoded = engine::DecodePng(*bytes, {.maxPixels = kMaxPixels});
  if (!decoded.ok()) {
    engine::Log("TextureStore: " + key + " does not decode: " + decoded.error);
    return {std::nullopt, true};
  }
  return {std::move(decoded.texture), false};
}

std::optional<TextureStore::Thumbnail> TextureStore::WriteThumbnail(const std::string& key,
                                                                    engine::PixelTexture small) {
  std::vector<uint8_t> png = engine::EncodePng(small);
  if (png.empty()) {
    engine::Log("TextureStore: no thumbnail of " + key + " to save");
    return std::nullopt;
  }
  engine::SettingsStore& store = engine::SettingsStore::Current();
  store.SetString(ThumbnailKeyFor(key), engine::Base64Encode(png));
  if (!store.Save() && store.isOpen())
    engine::Log("TextureStore: the settings store could not save " + ThumbnailKeyFor(key));
  return Thumbnail{std::move(small), std::move(png)};
}

std::optional<TextureStore::Thumbnail> TextureStore::ReadThumbnail(const std::string& key) {
  const std::string thumbnailKey = ThumbnailKeyFor(key);
  const std::string text = engine::SettingsStore::Current().GetString(thumbnailKey, "");
  if (text.empty()) return std::nullopt;
  std::optional<std::vector<uint8_t>> png = engine::Base64Decode(text);
  if (!png) {
    engine::Log("TextureStore: " + thumbnailKey + " is not valid Base64");
    return std::nullopt;
  }
  engine::PngDecodeResult decoded = engine::DecodePng(*png, {.maxPixels = kMaxThumbnailPixels});
  if (!decoded.ok()) {
    engine::Log("TextureStore: " + thumbnailKey + " does not decode: " + decoded.error);
    return std::nullopt;
  }
  return Thumbnail{std::move(*decoded.texture), std::move(*png)};
}

namespace {
// "<key>.unreadable", and from n = 2 on the numbered keys earlier versions made.
std::string AsideKey(const std::string& key, int n) {
  std::string aside = key + ".unreadable";
  if (n >= 2) aside.append("-").append(std::to_string(n));
  return aside;
}
}  // namespace

std::string TextureStore::KeepAside(const std::string& key) {
  engine::SettingsStore& store = engine::SettingsStore::Current();
  const std::string aside = AsideKey(key, 1);
  store.SetString(aside, store.GetString(key, ""));
  // What earlier versions kept beside it is older than this value.
  for (int n = 2; store.HasKey(AsideKey(key, n)); ++n) store.DeleteKey(AsideKey(key, n));
  engine::Log("TextureStore: the unreadable " + key + " is kept under " + aside);
  return aside;
}

bool TextureStore::TidyKeptAside(const std::string& key) {
  engine::SettingsStore& store = engine::SettingsStore::Current();
  // They were numbered from 2 up, each the next free number: the last one is the newest.
  int newest = 1;
  while (store.HasKey(AsideKey(key, newest + 1))) ++newest;
  if (newest < 2) return false;
  store.SetString(AsideKey(key, 1), store.GetString(AsideKey(key, newest), ""));
  for (int n = 2; n <= newest; ++n) store.DeleteKey(AsideKey(key, n));
  engine::Log("TextureStore: kept the newest of " + std::to_string(newest) + " copies of " + key +
              " under " + AsideKey(key, 1));
  return true;
}
