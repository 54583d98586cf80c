// The size a picture is painted and stored at: its own size, brought within a range of pixel
// counts, in its own proportions. It depends on the picture alone, never on the screen, so a
// picture keeps one canvas (and one stored size) on any screen and in either orientation; the
// painting screen shows that canvas scaled to fit its drawing area.
#pragma once

#include <cstdint>

namespace picture_canvas {

struct Size {
  int width = 0, height = 0;
  bool operator==(const Size&) const = default;
};

// At most about what the tallest phones show of a picture upright (a 19.5:9 screen 1080 pixels
// wide: some 1.5 million), held to what keeps the painting screen of a 1080 x 1920 phone within
// its memory goal (bench/game_memory_bench); at least half of that, so a small picture is still
// painted finely. The built-in pictures (drawn at 1080 x 1600) are painted at 965 x 1431.
inline constexpr int64_t kMaxPixels = 1080 * 1280;
inline constexpr int64_t kMinPixels = kMaxPixels / 2;
// The largest texture every OpenGL ES 3.0 device takes.
inline constexpr int kMaxSide = 2048;

// The canvas of a picture of that size (in pixels; an SVG's document size). Within the range
// the size stays as it is, so the canvas of a canvas size is that size. A size that is not a
// size (zero, negative, not finite) gets a square canvas.
Size SizeFor(double pictureWidth, double pictureHeight);

}  // namespace picture_canvas
