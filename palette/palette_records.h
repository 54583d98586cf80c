// The palette's small records: the snapping settings of the carousel and the seven tool icons
// that show which tool or effect is active (each an icon with a state animator on its object).
#pragma once

#include "painter/paint_modes.h"
#include "platform/anim/ease.h"

namespace engine {
class RawImage;
}

struct Snap {
  float VelocityThreshold = 0;  // the snap starts once the horizontal speed is below it
  float Duration = 0;           // seconds of the snap animation and of the icon tint
  engine::Ease Easing = engine::kDefaultEase;
};

// Each icon is the paint part of its tool's button: its colour (or, for glitter and pattern,
// its material's "_CustomTex") shows the paint, and its Animator's "Normal" and "Selected"
// mark the active tool.
struct Tools {
  engine::RawImage* Futre = nullptr;
  engine::RawImage* Brush = nullptr;
  engine::RawImage* Pen = nullptr;
  engine::RawImage* Bucket = nullptr;
  engine::RawImage* Patterne = nullptr;
  engine::RawImage* Glitter = nullptr;
  engine::RawImage* AnimTools = nullptr;
  engine::RawImage* Eraser = nullptr;   // only when the edition has an eraser
  engine::RawImage* Sticker = nullptr;  // only when the edition has stickers
};

// Marks the icon of `tool` (for plain colour) or of `effect` "Selected" and every other icon
// "Normal"; a bucket filling with an effect (an edition's effect fills) is marked beside it.
void MarkActiveTool(const Tools& tools, ::Mode tool, ::DrawMode effect);
