// TextureStore: keeps painted pictures across runs, as Base64 text of a PNG in the settings
// store under a key ("image_" and the picture index).
#pragma once

#include <optional>
#include <string>

#include "platform/core/pixel_texture.h"
#include "platform/store/png_codec.h"

class TextureStore {
public:
  // The largest picture a read decodes; a header claiming more is refused before any pixel
  // memory is taken. Zero: the decoder's own limit.
  struct Bounds {
    int maxWidth = 0;
    int maxHeight = 0;
  };
  struct Read {
    std::optional<engine::PixelTexture> texture;
    // A value is stored but could not be read (not Base64, not a PNG, too large, out of
    // memory): it is the child's picture all the same and must not be overwritten unasked.
    bool unreadable = false;
  };

  // Stores the texture under key, replacing any earlier value, and saves the store at once.
  // An empty texture or a failed encoding stores nothing (the earlier value stays) and logs.
  // True once the picture is in the store (saved to disk when the store has a file).
  static bool WriteTextureToStore(const std::string& key, const engine::PixelTexture& texture);
  // The same for a picture given a row at a time, top row first (see engine::EncodePngRows),
  // so that its whole pixels need not be held at once.
  static bool WriteRowsToStore(const std::string& key, int width, int height,
                               const engine::PngRowSource& rows);
  // The texture stored under key, or none when the key is absent or empty, the text is not
  // Base64, or the bytes are not a decodable PNG within the decoder's limits.
  static std::optional<engine::PixelTexture> ReadTextureFromStore(const std::string& key);
  // The same, within bounds, telling an absent value from one that could not be read.
  static Read ReadWithin(const std::string& key, Bounds bounds);
  // Copies the value under key to a side key of its own ("<key>.unreadable", then
  // "<key>.unreadable-2" and so on), so that replacing it loses nothing. Returns the side key.
  static std::string KeepAside(const std::string& key);
  // The key of picture n.
  static std::string KeyFor(int pictureIndex) { return "image_" + std::to_string(pictureIndex); }
};
