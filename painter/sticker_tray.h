// StickerTray: the painting screen's tray of stickers (an edition's extra). It lies over the
// palette, in its place, while the sticker tool is the painter's tool, and hides again when
// another tool is chosen; a tap on a sticker chooses it for the painter and rings it.
#pragma once

#include <vector>

#include "painter/paint_modes.h"
#include "platform/core/component.h"

class Painter;

class StickerTray : public engine::Cloneable<StickerTray> {
public:
  Painter* painter = nullptr;
  engine::SceneObject* tray = nullptr;  // shown with the sticker tool only
  // One per sticker, in the sheet's order: the ring round it, shown on the chosen one.
  std::vector<engine::SceneObject*> rings;

  // The painter's tool changed (its buttons' announcement).
  void ShowTool(::Mode tool);
  // A tap on sticker `sticker`: the painter lays that one from now on.
  void Choose(int sticker);

  void Reflect(engine::FieldVisitor& v) override;

private:
  void Ring();
};
