#include "catalogue/texture_store.h"

#include "platform/core/log.h"
#include "platform/store/base64.h"
#include "platform/store/png_codec.h"
#include "platform/store/settings_store.h"

void TextureStore::WriteTextureToStore(const std::string& key,
                                       const engine::PixelTexture& texture) {
  const std::vector<uint8_t> png = engine::EncodePng(texture);
  // Never replace a good picture by nothing: an empty encoding means the texture was unusable.
  if (png.empty()) {
    engine::Log("TextureStore: nothing to save under " + key);
    return;
  }
  engine::SettingsStore& store = engine::SettingsStore::Current();
  store.SetString(key, engine::Base64Encode(png));
  if (!store.Save()) engine::Log("TextureStore: the settings store could not save " + key);
}

std::optional<engine::PixelTexture> TextureStore::ReadTextureFromStore(const std::string& key) {
  const std::string text = engine::SettingsStore::Current().GetString(key, "");
  if (text.empty()) return std::nullopt;
  std::optional<std::vector<uint8_t>> bytes = engine::Base64Decode(text);
  if (!bytes) {
    engine::Log("TextureStore: " + key + " is not valid Base64");
    return std::nullopt;
  }
  engine::PngDecodeResult decoded = engine::DecodePng(*bytes);
  if (!decoded.ok()) {
    engine::Log("TextureStore: " + key + " does not decode: " + decoded.error);
    return std::nullopt;
  }
  return std::move(decoded.texture);
}
