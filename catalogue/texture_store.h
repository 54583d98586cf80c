// TextureStore: keeps painted pictures across runs, as Base64 text of a PNG in the settings
// store under a key ("image_" and the picture index).
#pragma once

#include <optional>
#include <string>

#include "platform/core/pixel_texture.h"

class TextureStore {
public:
  // Stores the texture under key, replacing any earlier value, and saves the store at once.
  // An empty texture or a failed encoding stores nothing (the earlier value stays) and logs.
  static void WriteTextureToStore(const std::string& key, const engine::PixelTexture& texture);
  // The texture stored under key, or none when the key is absent or empty, the text is not
  // Base64, or the bytes are not a decodable PNG within the decoder's limits.
  static std::optional<engine::PixelTexture> ReadTextureFromStore(const std::string& key);
  // The key of picture n.
  static std::string KeyFor(int pictureIndex) { return "image_" + std::to_string(pictureIndex); }
};
