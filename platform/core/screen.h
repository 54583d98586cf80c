// Facts about the screen the game draws to. The backend (SDL, or a test) sets them; everything
// else reads them. Screen coordinates are pixels with the origin at the bottom-left, y up.
#pragma once

namespace engine {

struct Screen {
  static int width;   // pixels
  static int height;  // pixels
  static float dpi;   // dots per inch; 0 when unknown
};

}  // namespace engine
