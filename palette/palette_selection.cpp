// Selecting a swatch: the animated move of the strip (LerpTo), the paint it announces for the
// painter (colour, brush look, the glitter or pattern tile), the tool icons and the tools'
// remembered colours.
#include <memory>

#include "palette/infinite_scroll.h"
#include "palette/scroll_content.h"
#include "platform/gfx/material.h"
#include "platform/gfx/sprite.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_animations.h"
#include "sound/sound_manager.h"

using engine::ColorF;

namespace {
bool InRange(int i, size_t size) {
  return i >= 0 && static_cast<size_t>(i) < size;
}

engine::TextureRef TileOf(const std::vector<std::shared_ptr<engine::SpriteImage>>& tiles, int i) {
  if (!InRange(i, tiles.size()) || !tiles[i] || !tiles[i]->texture) return {};
  return engine::TextureRef(*tiles[i]->texture);
}

void ShowTile(engine::RawImage* icon, engine::TextureRef tile) {
  if (icon && icon->material) icon->material->SetTexture("_CustomTex", tile);
}
}  // namespace

void InfiniteScroll::LerpTo(int index, ::DrawMode drawMode) {
  SoundManager::Play(SoundManager::Sound::SelectColor);
  if (!scrollcontent) return;
  const auto& children = scrollcontent->rtChildren;
  // A swatch that does not exist selects nothing (the paint stays as it is).
  if (!InRange(index, children.size())) return;
  const float b = children[index]->anchoredPosition().x;
  // The page left from a longer palette shown before has no swatch here: no direction then.
  const float a =
      InRange(_currentPage, children.size()) ? children[_currentPage]->anchoredPosition().x : b;
  _currentPage = index;
  positiveDrag = a > b;
  AnimateContentTo(index);
  scrollcontent->currentPage = index;
  ApplySelection(drawMode, Variant::Tap);
}

void InfiniteScroll::ApplySelection(::DrawMode drawMode, Variant variant) {
  if (!scrollcontent) return;
  const int i = _currentPage;
  if (!InRange(i, scrollcontent->rtChildren.size())) return;
  const auto* swatch = scrollcontent->rtChildren[i]->object().GetComponent<engine::Image>();
  const ColorF colour = swatch ? swatch->color : ColorF::White();
  const bool tap = variant == Variant::Tap;
  PaintChoice choice;
  choice.colour = colour;

  switch (drawMode) {
    case ::DrawMode::Default: {
      const ::Mode mode = tool;
      const bool plainTool = mode == ::Mode::Brush || mode == ::Mode::Pen ||
                             mode == ::Mode::FloodFill || mode == ::Mode::Futre;
      if (tap && plainTool) choice.brushLook = mode == ::Mode::Brush;
      onPaintChoice.Invoke(choice);
      engine::RawImage* icon = nullptr;
      int* remembered = nullptr;
      switch (tool) {
        case ::Mode::Brush:
          icon = tools.Brush, remembered = &OldBrushColorid;
          break;
        case ::Mode::Pen:
          icon = tools.Pen, remembered = &OldPenColorid;
          break;
        case ::Mode::FloodFill:
          icon = tools.Bucket, remembered = &OldBucketColorid;
          break;
        case ::Mode::Futre:
          icon = tools.Futre, remembered = &OldFutreColorid;
          break;
        default:
          return;  // not a tool: nothing more to show or remember
      }
      engine::AnimateColor(icon, colour, snap.Duration);
      *remembered = i;
      break;
    }
    case ::DrawMode::Glitter:
    case ::DrawMode::Pattern: {
      const bool glitter = drawMode == ::DrawMode::Glitter;
      const engine::TextureRef tile = TileOf(glitter ? m_Glitter : m_Patterne, i);
      choice.colour = ColorF::White();
      choice.tiled = true;
      choice.tile = tile;
      if (tap) choice.brushLook = false;
      onPaintChoice.Invoke(choice);
      ShowTile(glitter ? tools.Glitter : tools.Patterne, tile);
      break;
    }
    case ::DrawMode::AnimationGlitter:
      if (tap) choice.brushLook = false;
      onPaintChoice.Invoke(choice);
      engine::AnimateColor(tools.AnimTools, colour, snap.Duration);
      break;
  }
}
