// CrayonBox: the painting screen's palette as a box of crayons. Every swatch of the effect in
// use is on screen at once, in a grid the scene lays out for the screen's shape: the 24
// crayons for the plain tools (and, glinting, for animated glitter), the glitter and pattern
// tiles for theirs. A tap chooses a swatch and rings it; the choice is announced in the
// painter's vocabulary (onPaintChoice), the tool's icon shows it, and each plain tool keeps
// its own crayon, as the carousel (InfiniteScroll) does. The scene builds one or the other.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "painter/paint_choice.h"
#include "painter/paint_modes.h"
#include "palette/palette_records.h"
#include "platform/core/single_instance.h"
#include "platform/ui/ui_event.h"

namespace engine {
class Image;
class SceneObject;
struct SpriteImage;
}  // namespace engine

// CrayonBox::instance is the live box (SingleInstance).
class CrayonBox : public engine::SingleInstance<CrayonBox> {
public:
  // Each choice's paint, for the painter (bound where the scene is built).
  engine::UiEvent<const PaintChoice&> onPaintChoice;

  // One grid per effect, indexed by DrawMode: its object (only the shown one is active), its
  // swatches (each one's colour is the paint; a tile swatch shows a small face of its tile) and
  // each swatch's ring, shown on the chosen one only.
  struct Grid {
    engine::SceneObject* root = nullptr;
    std::vector<engine::Image*> swatches;
    std::vector<engine::SceneObject*> rings;
    int chosen = 0;
  };
  std::array<Grid, 4> grids;
  // The full tiles of the glitter and pattern swatches, by index: the brush repeats them.
  std::vector<std::shared_ptr<engine::SpriteImage>> glitterTiles;
  std::vector<std::shared_ptr<engine::SpriteImage>> patternTiles;
  Tools tools;               // the tool buttons' paint icons
  float tintSeconds = 0.2f;  // how long a tool icon takes to turn to its new colour

  // The tool and effect as the painter's buttons last announced them.
  ::Mode tool = ::Mode::Brush;
  ::DrawMode effect = ::DrawMode::Default;
  // The crayon each plain tool chose last; until then these: the brush blue, the marker
  // green, the pen black and the bucket yellow.
  int brushCrayon = 7;
  int markerCrayon = 4;
  int penCrayon = 23;
  int bucketCrayon = 2;

  // A tool button was pressed: shows its effect's grid with the tool's own choice ringed and
  // announced, and marks the tool's icon.
  void ShowTool(::Mode toolMode, ::DrawMode drawMode);
  // A tap on swatch `index` of the grid of `drawMode` (the shown one): it becomes the paint.
  void Choose(::DrawMode drawMode, int index);
  // The swatch chosen in the shown grid.
  int chosen() const;

  void Reflect(engine::FieldVisitor& v) override;

protected:
  void Start() override;
  void OnEnable() override;

private:
  Grid* GridOf(::DrawMode drawMode);
  int* RememberedOfTool();
  // Shows the effect's grid, rings its choice and announces it as a tap does.
  void Show();
  void Ring(Grid& grid, int index);
  void Announce(int index);
  void MarkTool();

  bool started_ = false;
};
