// The crayon box's choices: which grid shows, which swatch is ringed, what a choice announces
// to the painter and shows on the tool icons, and the crayon each plain tool keeps.
#include "palette/crayon_box.h"

#include <string>

#include "platform/core/scene_object.h"
#include "platform/gfx/material.h"
#include "platform/gfx/sprite.h"
#include "platform/ui/animator.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_animations.h"
#include "sound/sound_manager.h"

using engine::ColorF;
using Sound = SoundManager::Sound;

namespace {
bool InRange(int i, size_t size) {
  return i >= 0 && static_cast<size_t>(i) < size;
}
}  // namespace

// Null for an effect that has no grid; Choose and Show then do nothing further with it.
CrayonBox::Grid* CrayonBox::GridOf(::DrawMode drawMode) {
  const int d = static_cast<int>(drawMode);
  return InRange(d, grids.size()) ? &grids[d] : nullptr;
}

// Hands out the field itself, not its value: Choose writes the new crayon through the pointer and
// Show reads the same field back. Null means the tool has no crayon to restore, and the grid's own
// `chosen` stands.
int* CrayonBox::RememberedOfTool() {
  switch (tool) {
    case ::Mode::Brush:
      return &brushCrayon;
    case ::Mode::Futre:
      return &markerCrayon;
    case ::Mode::Pen:
      return &penCrayon;
    case ::Mode::FloodFill:
      return &bucketCrayon;
    case ::Mode::Eraser:  // no colour of its own: a crayon chosen meanwhile waits for a tool
    case ::Mode::Sticker:
      return nullptr;
  }
  return nullptr;
}

// Gives -1 when the effect has no grid.
int CrayonBox::chosen() const {
  const int d = static_cast<int>(effect);
  return InRange(d, grids.size()) ? grids[d].chosen : -1;
}

void CrayonBox::Start() {
  started_ = true;
  Show();
  MarkTool();
}

void CrayonBox::OnEnable() {
  // The first enabling comes before Start, which shows the first grid itself; a later one (the
  // painting screen shown again) tells the painter the paint once more.
  if (!started_) return;
  Show();
  MarkTool();
}

void CrayonBox::ShowTool(::Mode toolMode, ::DrawMode drawMode) {
  // Both are stored before anything is shown, because Show, Announce and MarkTool read the members
  // and take no tool or effect of their own.
  tool = toolMode;
  effect = drawMode;
  switch (drawMode) {
    case ::DrawMode::Default:
      // Under the plain effect the sound depends on the tool: the pen and the bucket have their
      // own, and every other tool shares the brush's.
      SoundManager::Play(tool == ::Mode::Pen         ? Sound::PenMode
                         : tool == ::Mode::FloodFill ? Sound::FillMode
                                                     : Sound::BrushMode);
      break;
    case ::DrawMode::Glitter:
      SoundManager::Play(Sound::GlitterMode);
      break;
    case ::DrawMode::AnimationGlitter:
      SoundManager::Play(Sound::AnimationGlitterMode);
      break;
    case ::DrawMode::Pattern:
      SoundManager::Play(Sound::PatternMode);
      break;
  }
  Show();
  MarkTool();
}

void CrayonBox::Choose(::DrawMode drawMode, int index) {
  Grid* grid = GridOf(drawMode);
  // Only the shown grid can be tapped; a swatch that does not exist chooses nothing.
  if (drawMode != effect || !grid || !InRange(index, grid->swatches.size())) return;
  SoundManager::Play(Sound::SelectColor);
  grid->chosen = index;
  // Only the plain effect keeps a crayon per tool. If the brush takes 5 and the pen is then shown,
  // the grid's `chosen` becomes penCrayon (23 at first); going back to the brush restores 5. In
  // the other effects the choice lives in the grid alone, whichever tool is in use.
  if (drawMode == ::DrawMode::Default)
    if (int* remembered = RememberedOfTool()) *remembered = index;
  Ring(*grid, index);
  Announce(index);
}

void CrayonBox::Show() {
  // Every grid is visited, so the one shown before is hidden in the same pass; an effect without a
  // grid hides them all.
  for (size_t d = 0; d < grids.size(); ++d)
    if (grids[d].root) grids[d].root->SetActive(static_cast<int>(d) == static_cast<int>(effect));
  Grid* grid = GridOf(effect);
  if (!grid || grid->swatches.empty()) return;
  if (effect == ::DrawMode::Default)
    if (const int* remembered = RememberedOfTool()) grid->chosen = *remembered;
  // Announce indexes the swatches unchecked, so the index is brought into range here. A remembered
  // 23 in a grid of 12 swatches becomes 0, while the tool's remembered field stays 23.
  if (!InRange(grid->chosen, grid->swatches.size())) grid->chosen = 0;
  Ring(*grid, grid->chosen);
  Announce(grid->chosen);
}

void CrayonBox::Ring(Grid& grid, int index) {
  // Each ring is set, not just the new one, so the previous choice loses its ring without having
  // to be tracked.
  for (size_t i = 0; i < grid.rings.size(); ++i)
    if (grid.rings[i]) grid.rings[i]->SetActive(static_cast<int>(i) == index);
}

// Sends the paint of swatch `index` of the current effect to the painter, then shows it on the
// matching tool icon. The index must be valid for that grid: Choose rejects a bad one and Show
// corrects it before calling. A null swatch entry paints white.
void CrayonBox::Announce(int index) {
  Grid* grid = GridOf(effect);
  const engine::Image* swatch = grid ? grid->swatches[index] : nullptr;
  PaintChoice choice;
  choice.colour = swatch ? swatch->color : ColorF::White();
  switch (effect) {
    case ::DrawMode::Default: {
      // The brush's soft look goes with the brush alone, as a tap on the carousel sets it.
      if (tool != ::Mode::Eraser && tool != ::Mode::Sticker)
        choice.brushLook = tool == ::Mode::Brush;
      onPaintChoice.Invoke(choice);
      engine::RawImage* icon = tool == ::Mode::Brush       ? tools.Brush
                               : tool == ::Mode::Futre     ? tools.Futre
                               : tool == ::Mode::Pen       ? tools.Pen
                               : tool == ::Mode::FloodFill ? tools.Bucket
                                                           : nullptr;
      // The eraser and the stickers select no icon, so their choice is announced without tinting
      // anything.
      if (icon) engine::AnimateColor(icon, choice.colour, tintSeconds);
      break;
    }
    case ::DrawMode::Glitter:
    case ::DrawMode::Pattern: {
      const bool glitter = effect == ::DrawMode::Glitter;
      const auto& tiles = glitter ? glitterTiles : patternTiles;
      // A missing tile leaves choice.tile at its default; the choice still goes out as tiled.
      if (InRange(index, tiles.size()) && tiles[index] && tiles[index]->texture)
        choice.tile = engine::TextureRef(*tiles[index]->texture);
      // White replaces the colour read from the swatch above, so a tile choice does not depend on
      // the colour of its swatch image.
      choice.colour = ColorF::White();
      choice.tiled = true;
      choice.brushLook = false;
      onPaintChoice.Invoke(choice);
      engine::RawImage* icon = glitter ? tools.Glitter : tools.Patterne;
      if (icon && icon->material) icon->material->SetTexture("_CustomTex", choice.tile);
      break;
    }
    case ::DrawMode::AnimationGlitter:
      // Animated glitter keeps the swatch's colour and sends no tile.
      choice.brushLook = false;
      onPaintChoice.Invoke(choice);
      engine::AnimateColor(tools.AnimTools, choice.colour, tintSeconds);
      break;
  }
}

void CrayonBox::MarkTool() {
  MarkActiveTool(tools, tool, effect);
}

void CrayonBox::Reflect(engine::FieldVisitor& f) {
  f.Field("tool", tool);
  f.Field("effect", effect);
  f.Field("brushCrayon", brushCrayon);
  f.Field("markerCrayon", markerCrayon);
  f.Field("penCrayon", penCrayon);
  f.Field("bucketCrayon", bucketCrayon);
  f.Field("tintSeconds", tintSeconds);
  // The grid's index is part of the field name, as in "grids.0.chosen", so reordering the grids
  // changes which name each choice goes by.
  for (size_t d = 0; d < grids.size(); ++d)
    f.Field("grids." + std::to_string(d) + ".chosen", grids[d].chosen);
  onPaintChoice.Reflect(f, "onPaintChoice");
  f.Ref("tools.Futre", tools.Futre);
  f.Ref("tools.Brush", tools.Brush);
  f.Ref("tools.Pen", tools.Pen);
  f.Ref("tools.Bucket", tools.Bucket);
  f.Ref("tools.Patterne", tools.Patterne);
  f.Ref("tools.Glitter", tools.Glitter);
  f.Ref("tools.AnimTools", tools.AnimTools);
}
