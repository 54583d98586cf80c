// Copies of the player's pictures as PNG files. On the desktop they go to the user's pictures
// folder: the folder named by XDG_PICTURES_DIR, else the home folder (HOME). The browser build
// (platform/web/services/picture_export.cpp) hands the same picture to the page as a download
// under the same name, and the browser decides where it lands.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/core/pixel_texture.h"

namespace engine {

// The folder copies go to; empty when neither variable names one, and always in the browser.
std::filesystem::path PicturesFolder();

// The longest stem SafePictureStem returns, in bytes. With "-999.png" after it a copy's name
// stays far inside the 255 bytes a file name may have on common file systems.
inline constexpr std::size_t kPictureStemMaxBytes = 120;

// `stem` as a file name's stem: ASCII letters and digits, '-', '_' and whole UTF-8 characters
// beyond ASCII (a picture named in any language) kept, except controls, spaces and invisible
// marks; every other character, and each byte of broken UTF-8, becomes one '-' (so a stem
// never grows). Cut to kPictureStemMaxBytes between characters, never inside one;
// "picture" when nothing is left.
std::string SafePictureStem(const std::string& stem);

// `text` cut to at most `maxBytes` bytes, never inside a UTF-8 character.
std::string CutUtf8(std::string_view text, std::size_t maxBytes);

// Saves `texture` as a PNG named SafePictureStem(stem) + ".png".
// Desktop: written into PicturesFolder() (created when missing). The file is created anew
// (never through a link, never over an existing file or link: "-2", "-3", ... are added
// instead). Returns the file written.
// Browser: offered to the page as a download (the browser resolves clashes of names). Returns
// the bare name the download was offered under, without a folder.
// Either way an empty path, with a log line, means nothing was saved.
std::filesystem::path ExportPicture(const std::string& stem, const PixelTexture& texture);

}  // namespace engine
