// Copies of the player's pictures as PNG files in the user's pictures folder: the folder named
// by XDG_PICTURES_DIR, else the home folder (HOME). A browser backend replaces this file with
// a download of the same bytes under the same name.
#pragma once

#include <filesystem>
#include <string>

#include "platform/core/pixel_texture.h"

namespace engine {

// The folder copies go to; empty when neither variable names one.
std::filesystem::path PicturesFolder();

// Writes `texture` as a PNG named `stem` + ".png" into PicturesFolder() (created when
// missing). The stem keeps letters, digits, '-' and '_' (others become '-'); an existing file
// is never replaced: "-2", "-3", ... are added. Returns the file written, or an empty path
// with a log line when the folder is unknown or the file cannot be written.
std::filesystem::path ExportPicture(const std::string& stem, const PixelTexture& texture);

}  // namespace engine
