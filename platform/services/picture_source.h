// Pictures a grown-up hands the game from outside: a file dropped on the window or named on the
// command line (the desktop), a photo taken or chosen through the page's file input (the
// browser). Each backend decodes what it is given and delivers it here, decoded or with the
// reason it could not be; the game sets the one handler that takes them.
//
// Implemented: desktop: Deliver from a file (FromFile, under ImageLimits), no picker of its
// own (Request is false: the file comes by a drop or --add-picture); browser: Request opens the
// page's file input (any image the browser decodes, the camera offered), decoded by the browser.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/core/pixel_texture.h"

namespace engine::picture_source {

struct Picked {
  std::optional<PixelTexture> picture;  // decoded, row 0 at the bottom
  std::string error;                    // why there is no picture, for the parent to read
  std::string name;                     // the file's name without its folder, when known
};

// The receiver of every picture delivered from now on; null: none. Pictures delivered while
// there is none wait for the next one set (a file named on the command line arrives before
// the game has bound its handler).
void SetHandler(std::function<void(Picked)> handler);
// Hands a picture to the handler (or keeps it for the next).
void Deliver(Picked picked);
// The file decoded (engine::DecodeImageFile), its name kept.
Picked FromFile(const std::filesystem::path& file);
// Asks the platform for a picture (the browser's file input); the answer comes later through
// Deliver, or never when the parent cancels. False where the platform has no picker.
bool Request();

}  // namespace engine::picture_source
