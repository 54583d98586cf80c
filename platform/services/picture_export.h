// Copies of the player's pictures as PNG files. On the desktop they go to the user's pictures
// folder: the folder named by XDG_PICTURES_DIR, else the home folder (HOME). The browser build
// (platform/web/services/picture_export.cpp) hands the same picture to the page as a download
// under the same name, and the browser decides where it lands.
#pragma once

#include <filesystem>
#include <string>

#include "platform/core/pixel_texture.h"

namespace engine {

// The folder copies go to; empty when neither variable names one, and always in the browser.
std::filesystem::path PicturesFolder();

// `stem` as a file name's stem: letters, digits, '-' and '_' kept, others become '-', at most
// 120 characters; "picture" when nothing is left.
std::string SafePictureStem(const std::string& stem);

// Saves `texture` as a PNG named SafePictureStem(stem) + ".png".
// Desktop: written into PicturesFolder() (created when missing); an existing file is never
// replaced: "-2", "-3", ... are added. Returns the file written.
// Browser: offered to the page as a download (the browser resolves clashes of names). Returns
// the bare name the download was offered under, without a folder.
// Either way an empty path, with a log line, means nothing was saved.
std::filesystem::path ExportPicture(const std::string& stem, const PixelTexture& texture);

}  // namespace engine
