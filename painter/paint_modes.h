// The painting tools and paint effects, as every part of the game names them: the tool buttons,
// the palette that shows the effect's swatches, and the painter that paints with them.
#pragma once

#include <cstdint>

// Eraser (an edition's extra) puts the line art's own pixels back along its stroke; Sticker
// (another) lays the chosen sticker into the painting where a finger lifts.
enum class Mode : int32_t { Brush = 0, Pen = 1, FloodFill = 2, Futre = 3, Eraser = 4, Sticker = 5 };
enum class DrawMode : int32_t { Default = 0, Glitter = 1, AnimationGlitter = 2, Pattern = 3 };
