// Facts about the screen the game draws to. The backend (SDL, or a test) sets them; everything
// else reads them. Screen coordinates are pixels with the origin at the bottom-left, y up.
#pragma once

namespace engine {

struct Screen {
  static int width;   // pixels
  static int height;  // pixels
  static float dpi;   // dots per inch; 0 when unknown
  // Counts the changes of size or density the backend made (a resized or rotated window), so
  // that layouts fixed at start-up know when to follow.
  static unsigned revision;
};

}  // namespace engine
