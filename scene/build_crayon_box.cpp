// The crayon box on the painting screen: four grids of round swatches (the 24 crayons, the
// glitter tiles, the crayons glinting for animated glitter, the pattern tiles), one shown at a
// time, each swatch with its ring for when it is chosen, laid out for the screen held upright
// (rows across the top of the bottom toolbar) and turned (a block beside the tool buttons).
#include <algorithm>
#include <cmath>
#include <string>

#include "painter/painter.h"
#include "palette/crayon_box.h"
#include "palette/crayon_colours.h"
#include "platform/core/screen.h"
#include "scene/builder.h"
#include "scene/palette_parts.h"

using engine::ColorF;
using engine::SceneObject;
using engine::Vec2;
using ui::At;
using ui::Stretch;

namespace {
using Shape = Builder::CrayonBoxShape;
// The ring round a chosen swatch: its art's circle (radius 70 of 80, 12 wide) then lies just
// outside the swatch's rim and inside the gap to the next swatch.
constexpr float kRing = 186;

// Columns and rows for `count` swatches when at most `across` fit along the limiting side:
// the fewest lines, then as few cells per line as those lines need.
struct Lines {
  int along, lines;
};
Lines Fit(int count, int across) {
  across = std::clamp(across, 1, std::max(count, 1));
  const int lines = (count + across - 1) / across;
  return {(count + lines - 1) / lines, lines};
}

// The centre of swatch i of `count` in a grid of `columns` x `rows` cells, from the grid's
// centre; a short last row is centred.
Vec2 Cell(int i, int count, int columns, int rows) {
  const int row = i / columns, column = i % columns;
  const int inRow = std::min(columns, count - row * columns);
  const float x = (column - (inRow - 1) / 2.f) * Shape::kPitch;
  const float y = ((rows - 1) / 2.f - row) * Shape::kPitch;
  return {x, y};
}
}  // namespace

Vec2 Builder::CrayonBoxShape::Size(bool landscape) const {
  const int c = landscape ? turnedColumns : columns, r = landscape ? turnedRows : rows;
  return {c * kPitch + 2 * kEdge, r * kPitch + 2 * kEdge};
}

Builder::CrayonBoxShape Builder::CrayonBoxFit() const {
  CrayonBoxShape shape;
  const float W = static_cast<float>(engine::Screen::width);
  const float H = static_cast<float>(engine::Screen::height);
  const Vec2 reference = assets.config().ReferenceResolution;
  // The screen's short side in canvas units, the same held either way (the canvas turns).
  float shortUnits = reference.x;
  if (W > 0 && H > 0) {
    const float shortSide = std::min(W, H), longSide = std::max(W, H);
    shortUnits = shortSide / std::min(shortSide / reference.x, longSide / reference.y);
  }
  const auto fitting = [](float units) {
    return static_cast<int>(std::floor((units - 2 * Shape::kEdge) / Shape::kPitch));
  };
  const Lines upright = Fit(crayons::kCount, fitting(shortUnits));
  shape.columns = upright.along;
  shape.rows = upright.lines;
  const Lines turned = Fit(crayons::kCount, fitting(shortUnits - BannerUnits(true)));
  shape.turnedRows = turned.along;
  shape.turnedColumns = turned.lines;
  return shape;
}

void Builder::CrayonBoxPalette(SceneObject* bottomTools, const CrayonBoxShape& shape,
                               float toolsWidth) {
  const Vec2 upright = shape.Size(false), turned = shape.Size(true);
  SceneObject* root = ui::Rect(scene, "CrayonBox", bottomTools, At({0.5f, 1}, {0, 0}, upright));
  {
    // Centred pivots both ways: upright it hangs from the toolbar's top, turned it stands on
    // the screen's bottom left of the tool block.
    auto* rt = root->GetComponent<engine::RectTransform>();
    rt->SetPivot({0.5f, 0.5f});
    rt->SetAnchoredPosition({0, -upright.y / 2});
    ui::Place side = At({1, 0}, {-(toolsWidth + turned.x / 2), turned.y / 2}, turned);
    side.pivot = {0.5f, 0.5f};
    Landscape(root, side);
  }
  auto& box = root->AddComponent<CrayonBox>();
  box.onPaintChoice.Bind(painter, [](Painter& p, const PaintChoice& c) { p.ApplyChoice(c); });
  if (painter) {
    painter->onShowPalette.Bind(&box,
                                [](CrayonBox& b, ::Mode m, ::DrawMode d) { b.ShowTool(m, d); });
    box.tool = painter->mode;
    box.effect = painter->DrawMode;
  }
  box.tintSeconds = assets.config().snap.Duration;

  const auto swatchMaterial = palette_parts::Material(assets, "ui_swatch");
  const auto sparkling = palette_parts::Sparkling(*swatchMaterial);
  using palette_parts::kGlitters, palette_parts::kPatterns;
  box.glitterTiles = palette_parts::Tiles(assets, kGlitters);
  box.patternTiles = palette_parts::Tiles(assets, kPatterns);
  const auto glitterFaces = palette_parts::Tiles(assets, kGlitters, "_swatch");
  const auto patternFaces = palette_parts::Tiles(assets, kPatterns, "_swatch");
  const auto colours = crayons::Colours();
  const auto ringArt = assets.Ui("swatch_frame");

  struct GridPlan {
    ::DrawMode mode;
    const char* name;    // the grid's object
    const char* swatch;  // its swatches', followed by their number
  };
  const GridPlan plans[] = {{::DrawMode::Default, "Crayons", "Crayon"},
                            {::DrawMode::Glitter, "Glitters", "Glitter"},
                            {::DrawMode::AnimationGlitter, "AnimatedGlitters", "AnimatedGlitter"},
                            {::DrawMode::Pattern, "Patterns", "Pattern"}};
  for (const GridPlan& plan : plans) {
    const bool tiles = plan.mode == ::DrawMode::Glitter || plan.mode == ::DrawMode::Pattern;
    const auto& faces = plan.mode == ::DrawMode::Glitter ? glitterFaces : patternFaces;
    const int count = tiles ? static_cast<int>(faces.size()) : crayons::kCount;
    // A shorter palette takes as few lines of the box's as it needs, centred in it.
    const Lines up = Fit(count, shape.columns), side = Fit(count, shape.turnedRows);
    CrayonBox::Grid& grid = box.grids[static_cast<int>(plan.mode)];
    grid.root = ui::Rect(scene, plan.name, root, Stretch());
    for (int i = 0; i < count; ++i) {
      const Vec2 size{Shape::kSwatch, Shape::kSwatch};
      const std::string name = std::string(plan.swatch) + " " + std::to_string(i);
      engine::Button& button = ui::Button(
          scene, name, grid.root, At({0.5f, 0.5f}, Cell(i, count, up.along, up.lines), size),
          tiles ? faces[i] : nullptr);
      // Turned, the lines run down the box: cell (column, row) of a grid `side.lines` wide.
      const Vec2 t = Cell(i, count, side.lines, side.along);
      Landscape(&button.object(), At({0.5f, 0.5f}, t, size));
      auto& image = *button.object().GetComponent<engine::Image>();
      image.material = plan.mode == ::DrawMode::AnimationGlitter ? sparkling : swatchMaterial;
      image.color = tiles ? ColorF::White() : colours[i];
      button.pressedScale = 0.9f;
      const ::DrawMode mode = plan.mode;
      button.onClick.Bind(&box, [mode, i](CrayonBox& b) { b.Choose(mode, i); });
      engine::Image& ring =
          ui::Image(scene, "Ring", &button.object(), At({0.5f, 0.5f}, {}, {kRing, kRing}), ringArt,
                    palette_parts::kSelectedTint);
      ring.raycastTarget = false;
      ring.object().SetActive(false);
      grid.swatches.push_back(&image);
      grid.rings.push_back(&ring.object());
    }
    grid.root->SetActive(plan.mode == box.effect);
  }

  // Until a tool is used each icon shows what it will paint first.
  Tools& t = box.tools;
  t = palette_parts::ToolIcons(scene, assets, bottomTools);
  const auto colour = [&](int i) {
    return i >= 0 && i < crayons::kCount ? colours[i] : ColorF::White();
  };
  if (t.Brush) t.Brush->color = colour(box.brushCrayon);
  if (t.Futre) t.Futre->color = colour(box.markerCrayon);
  if (t.Pen) t.Pen->color = colour(box.penCrayon);
  if (t.Bucket) t.Bucket->color = colour(box.bucketCrayon);
  const auto& animated = box.grids[static_cast<int>(::DrawMode::AnimationGlitter)];
  if (t.AnimTools) t.AnimTools->color = colour(animated.chosen);
  const auto face = [](const auto& tiles, int i) {
    return i >= 0 && i < static_cast<int>(tiles.size()) && tiles[i]
               ? engine::TextureRef(*tiles[i]->texture)
               : engine::TextureRef();
  };
  if (t.Glitter)
    t.Glitter->material->SetTexture(
        "_CustomTex", face(glitterFaces, box.grids[static_cast<int>(::DrawMode::Glitter)].chosen));
  if (t.Patterne)
    t.Patterne->material->SetTexture(
        "_CustomTex", face(patternFaces, box.grids[static_cast<int>(::DrawMode::Pattern)].chosen));
}
