// TextureStore: keeps painted pictures across runs, as Base64 text of a PNG in the settings
// store under a key ("image_" and the picture index, "image_blank" for the blank page,
// "image_own_<n>" for a page made from a photo).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/picture_canvas.h"
#include "platform/core/pixel_texture.h"
#include "platform/store/png_codec.h"

class TextureStore {
public:
  // The most pixels a stored picture may have: a header claiming more is refused before any
  // pixel memory is taken (32 MB at most). Far more than any canvas (picture_canvas.h), so
  // every picture the game saves opens again; and enough for the pictures of a whole drawing
  // area that earlier versions stored, up to a 32:9 screen turned sideways (6827 x 1092).
  static constexpr uint64_t kMaxPixels = uint64_t{8} << 20;
  static_assert(kMaxPixels >= 6 * picture_canvas::kMaxPixels);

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
  // Base64, or the bytes are not a decodable PNG of at most kMaxPixels.
  static std::optional<engine::PixelTexture> ReadTextureFromStore(const std::string& key);
  // The same, telling an absent value from one that could not be read.
  static Read ReadStored(const std::string& key);
  // Copies the value under key to its side key ("<key>.unreadable"), replacing what an earlier
  // one kept there, so that replacing the value loses nothing. Returns the side key.
  static std::string KeepAside(const std::string& key);
  // Earlier versions kept every unreadable value under a side key of its own
  // ("<key>.unreadable-2", "-3" and so on): the newest of them is kept under the side key and
  // the others go. Nothing changes when there are none. True when the store changed.
  static bool TidyKeptAside(const std::string& key);
  // The blank page's id: no catalogue index, so every catalogue picture keeps its number
  // (and its key). -1 stays "no picture".
  static constexpr int kBlankPageId = -2;
  // The pages made from photos (own_pictures.h) have ids below every other: page slot n is
  // kOwnPictureFirstId - n, its painting stored under "image_own_<n>".
  static constexpr int kMaxOwnPictures = 24;
  static constexpr int kOwnPictureFirstId = -100;
  static bool IsOwnPicture(int id) {
    return id <= kOwnPictureFirstId && id > kOwnPictureFirstId - kMaxOwnPictures;
  }
  // Whether the picture of this id has a key to be stored under: a catalogue index, the
  // blank page or a page made from a photo.
  static bool Keeps(int pictureId) {
    return pictureId >= 0 || pictureId == kBlankPageId || IsOwnPicture(pictureId);
  }
  // The key of picture n ("image_blank" for the blank page, "image_own_<slot>" for a page
  // made from a photo).
  static std::string KeyFor(int pictureIndex) {
    if (pictureIndex == kBlankPageId) return "image_blank";
    if (IsOwnPicture(pictureIndex))
      return "image_own_" + std::to_string(kOwnPictureFirstId - pictureIndex);
    return "image_" + std::to_string(pictureIndex);
  }

  // A small copy of the picture under key, for its gallery tile, kept under a key of its own
  // ("<key>.thumbnail") so that the gallery never decodes whole pictures to show them. Storing
  // the picture removes the copy of the one it replaces in the same save, so a copy never
  // outlives its picture; the gallery makes a missing one again from the picture.
  struct Thumbnail {
    engine::PixelTexture picture;
    std::vector<uint8_t> png;  // what is stored, and what brings the picture back
  };
  static std::string ThumbnailKeyFor(const std::string& key) { return key + ".thumbnail"; }
  // The painting's record of its steps, for replaying it (painter/replay_record.h): written in
  // the same save as the painting.
  static std::string ReplayKeyFor(const std::string& key) { return key + ".replay"; }
  // Stores the thumbnail of the picture under key and saves the store. Its PNG, or none (and a
  // log line) when it cannot be encoded; nothing is stored then.
  static std::optional<Thumbnail> WriteThumbnail(const std::string& key,
                                                 engine::PixelTexture thumbnail);
  // The thumbnail stored for the picture under key, or none when there is none or it cannot be
  // read (a log line says so; the picture itself is untouched).
  static std::optional<Thumbnail> ReadThumbnail(const std::string& key);
  // The most pixels a thumbnail may have: a stored picture's, shrunk for its tile.
  static constexpr uint64_t kMaxThumbnailPixels = kMaxPixels / 16;
};
