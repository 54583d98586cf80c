// PaintChoice: what the palette chose, for the painter to paint with. The palette announces it
// (InfiniteScroll::onPaintChoice) and the painter applies it (Painter::ApplyChoice): the names
// of the brush shader's parameters stay in the painter.
#pragma once

#include <optional>

#include "platform/core/color.h"
#include "platform/gfx/gpu_texture.h"

struct PaintChoice {
  engine::ColorF colour = engine::ColorF::White();
  // Glitter or a pattern: the brush repeats this tile instead of painting the colour alone.
  bool tiled = false;
  engine::TextureRef tile;
  // Set by a tap (not by the strip coming to rest): whether the brush's soft look applies,
  // which it does for the brush tool only.
  std::optional<bool> brushLook;
};
