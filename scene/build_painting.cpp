// The painting screen: a world object holding the canvas quad with its Painter, the camera
// that captures the line art, and its own interface canvas with the drawing area and the two
// toolbars (Back, the copy for the fridge, Clear, Undo and Redo on top; the palette strip, or
// the crayon box, and the tools along the bottom). The fridge copy and Redo are there unless the
// edition turns them off; with UndoableClear, Clear waits for a held finger. An edition's
// stickers add a tool and their tray (build_stickers.cpp).
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "app/game_manager.h"
#include "app/set_disable_panel.h"
#include "painter/hold_to_confirm.h"
#include "painter/painter.h"
#include "painter/painter_materials.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/mesh.h"
#include "platform/gfx/renderer.h"
#include "platform/ui/graphic.h"
#include "scene/builder.h"
#include "scene/line_art_capture.h"
#include "widgets/fridge_copy_flight.h"

using engine::ColorF;
using engine::SceneObject;
using ui::At;
using ui::Stretch;

namespace {
constexpr float kToolGap = 12;  // between tool buttons, and between them and a toolbar's edge
constexpr float kTool = Builder::kTouchTarget;
constexpr float kTopToolsHeight = kTool + 2 * kToolGap;
// The bottom toolbar: the palette strip on top, the tool buttons below it. The seven tools
// cannot stand in one row of touch-sized buttons across a phone: the four tools take the
// upper row and the three paint effects the lower one.
constexpr float kPaletteHeight = 240;
constexpr int kToolRows = 2;
constexpr float kToolRowsHeight = kToolRows * kTool + (kToolRows + 1) * kToolGap;
constexpr float kBottomToolsHeight = kPaletteHeight + kToolRowsHeight;
constexpr float kBelowToolsHeight = 1000;  // more than any banner
// On a landscape screen the drawing area takes the height: Back, the fridge copy, Undo and
// Redo stand in a column on its left (the top toolbar, which then spans the screen), the seven
// tools in two columns on its right with Clear alone above them, and the palette strip under it.
// An edition with both the eraser and stickers has nine: the block takes a third column.
constexpr float kSideColumn = kTool + 2 * kToolGap;
constexpr int kToolBlockRows = 4;
constexpr float kLandscapeBottomHeight = kToolBlockRows * kTool + (kToolBlockRows + 1) * kToolGap;
// A held Clear's ring: orange against the red button, round a faint track, just inside the
// gap to the screen's edge (Clear stands in a corner in landscape).
constexpr ColorF kHoldRingColor{0.98f, 0.55f, 0.1f, 1};
constexpr ColorF kHoldTrackColor{0.45f, 0.3f, 0.15f, 0.3f};
constexpr float kHoldRingMargin = 10;

// A part of the bottom toolbar beside the tool block, kPaletteHeight high along its bottom edge.
ui::Place PaletteRow(float height, float toolBlockWidth) {
  ui::Place p = ui::EdgeStrip(0, height);
  p.position.x = (kSideColumn - toolBlockWidth) / 2;
  p.size.x = -(kSideColumn + toolBlockWidth);
  return p;
}
}  // namespace

float Builder::ToolBlockWidth() const {
  const EditionOptions& e = assets.config().edition;
  const int columns = e.Eraser && e.Stickers ? 3 : 2;
  return columns * kTool + (columns + 1) * kToolGap;
}

void Builder::PaintingScreen() {
  SceneObject* screen = scene.CreateObject("painterPanel");
  gm->painterPanel = screen;
  SceneObject* quad = scene.CreateObject("Painter", screen);
  quad->SetLayer(0);
  quad->AddComponent<engine::MeshFilter>();
  auto& renderer = quad->AddComponent<engine::MeshRenderer>();
  renderer.SetMaterial(CreateCanvasMaterial(assets.assetDir()));

  SceneObject* canvas = Canvas("PainterCanvas", 1, screen);
  // The crayon box takes more of the bottom toolbar upright than the strip does, and turned it
  // stands beside the tool block, where the drawing area gives way to it.
  const bool crayonBox = assets.config().edition.CrayonBox;
  const CrayonBoxShape box = CrayonBoxFit();
  const float bottomHeight = crayonBox ? box.Size(false).y + kToolRowsHeight : kBottomToolsHeight;
  const float boxWidth = crayonBox ? box.Size(true).x : 0;
  const float kToolBlockWidth = ToolBlockWidth();
  SceneObject* area =
      ui::Rect(scene, "CustomSize", canvas, Stretch(0, bottomHeight, 0, kTopToolsHeight));
  Landscape(area, crayonBox ? Stretch(kSideColumn, kToolGap, kToolBlockWidth + boxWidth, kToolGap)
                            : Stretch(kSideColumn, kPaletteHeight, kToolBlockWidth, kToolGap));
  engine::Image& ground =
      ui::Image(scene, "PaperEdge", canvas, Stretch(), nullptr, ColorF::Clear());
  ground.raycastTarget = false;
  // The landscape tool column's backdrop, from the bottom edge to the top (none in portrait).
  ui::Place column = Stretch();
  column.anchorMin = {1, 0};
  column.pivot = {1, 0.5f};
  SceneObject* backdrop =
      &ui::Image(scene, "ToolColumnBar", canvas, column, nullptr, Builder::kToolbarColor).object();
  column.size.x = kToolBlockWidth + boxWidth;
  Landscape(backdrop, column);
  SceneObject* targetObject = ui::Rect(scene, "TargetTex", area, Stretch());
  auto& target = targetObject->AddComponent<engine::RawImage>();
  target.color = ColorF::Clear();  // captured into the line-art target, never shown directly
  target.raycastTarget = false;

  SceneObject* top = Toolbar("TopTools", "TopBar", canvas, 1, kTopToolsHeight);
  SceneObject* bottom = Toolbar("BottomTools", "BottomBar", canvas, 0, bottomHeight);
  // In landscape the top toolbar spans the screen above the banner's space (it slides away
  // whole while a finger paints) with its bar as the left column; the bottom one is as high as
  // the tool block, its bar under the palette strip only.
  ui::Place topLandscape = Stretch();
  topLandscape.pivot = {0.5f, 1};
  topLandscape.position = {0, 0};
  topLandscape.size = {0, -BannerUnits(true)};
  Landscape(top, topLandscape);
  ui::Place leftColumn = Stretch();
  leftColumn.anchorMax = {0, 1};
  leftColumn.pivot = {0, 0.5f};
  leftColumn.size.x = kSideColumn;
  Landscape(top->FindChild("TopBar"), leftColumn);
  Landscape(bottom, ui::EdgeStrip(0, kLandscapeBottomHeight));
  // Turned, the crayon box lies on the tool column's backdrop: the bar under the strip goes.
  Landscape(bottom->FindChild("BottomBar"),
            crayonBox ? At({0, 0}, {}, {0, 0}) : PaletteRow(kPaletteHeight, kToolBlockWidth));
  // Below the bottom toolbar (the banner's space) a zoomed picture stays hidden, behind the
  // colour the screen shows there at 1x. Taps go through it as before.
  ui::Place below{{0, 0}, {1, 0}, {0.5f, 1}, {0, 0}, {0, kBelowToolsHeight}};
  ui::Image(scene, "BelowTools", bottom, below, nullptr, ColorF{0.99f, 0.97f, 0.92f, 1})
      .raycastTarget = false;

  painter = &quad->AddComponent<Painter>();
  const PainterConfig& pc = assets.config().painter;
  painter->PaintColor = pc.PaintColor;
  painter->BrushSize = pc.BrushSize;
  painter->Hardness = pc.Hardness;
  painter->tolerance = pc.tolerance;
  painter->mode = static_cast<::Mode>(pc.mode);
  painter->DrawMode = static_cast<::DrawMode>(pc.DrawMode);
  painter->paintLayerMask = pc.paintLayerMask;
  const EditionOptions& edition = assets.config().edition;
  painter->RedoEnabled = edition.Redo;
  painter->UndoableClear = edition.UndoableClear;
  painter->MaxElement = edition.UndoDepth;
  painter->CloseGaps = edition.CloseGaps;
  painter->TouchHelp = edition.TouchHelp;
  painter->PinchZoom = edition.PinchZoom;
  painter->EffectFills = edition.EffectFills;
  if (edition.Stickers) StickerSheetFor(*painter, area);
  painter->MainCanvas = scene.FindPath("Canvas")->GetComponent<engine::RectTransform>();
  painter->CustomSize = area->GetComponent<engine::RectTransform>();
  painter->TopTools = top->GetComponent<engine::RectTransform>();
  painter->BottomTools = bottom->GetComponent<engine::RectTransform>();
  painter->TargetTex = &target;
  painter->Maincam = scene.FindPath("Main Camera")->GetComponent<engine::Camera>();
  painter->eventSystem = gm->GetEventSystem;
  painter->FinalRendererTexture = &assets.Target("FinalRendererTexture");
  painter->OriginalRendererTexture = &assets.Target("OriginalRendererTexture");
  painter->CustomRenderTex = &assets.Target("CustomRenderTex");
  painter->Mat = CreateBrushMaterial(assets.assetDir());
  gm->painter = painter;
  // The controller hears what the painter reports (it hands the painter each picture).
  painter->onLeave.Bind(gm, [](GameManager& g) { g.Stop(); });
  painter->onCanvasReady.Bind(gm, [](GameManager& g) {
    if (g.DisablePanel) g.DisablePanel->FadeIN();
  });
  painter->onStrokeEnded.Bind(gm, [](GameManager& g, ColorF colour) { g.Draw_Effect(colour); });
  painter->onSaved.Bind(
      gm, [](GameManager& g, int id, std::shared_ptr<engine::PixelTexture> thumbnail) {
        g.KeepSavedThumbnail(id, std::move(thumbnail));
      });

  SceneObject* capture = scene.CreateObject("CustomRendercam", screen);
  auto& cam = capture->AddComponent<engine::Camera>();
  cam.targetTexture = painter->CustomRenderTex;
  cam.cullingMask = 1u << LineArtCapture::kLayer;
  cam.backgroundColor = ColorF::White();
  SceneObject* lineArt = scene.CreateObject("LineArt", capture);
  lineArt->SetLayer(LineArtCapture::kLayer);
  lineArt->AddComponent<LineArtCapture>().source = &target;
  painter->CustomRendercam = &cam;

  PainterTopTools(top);
  PainterBottomTools(bottom);
  ReplayControls(top, canvas);
  screen->SetActive(false);
}

void Builder::PainterTopTools(SceneObject* top) {
  // Clear wipes everything: it stands alone in the middle, away from Undo and Redo, which a
  // child presses often and in a hurry.
  // In landscape Back and the fridge copy head the left column, Undo and Redo end it, and
  // Clear stands in the top right corner, above the tool block.
  constexpr engine::Vec2 kButton{kTool, kTool};
  constexpr float kSecond = 2 * kToolGap + kTool;  // the second place in the column
  engine::Button& back =
      OnBackKey(Button("BackButton", top, At({0, 0.5f}, {24, 0}, kButton), "button_back"));
  back.onClick.Bind(painter, [](Painter& p) { p.Back(); });
  Landscape(&back.object(), At({0, 1}, {kToolGap, -kToolGap}, kButton));
  constexpr float kNext = 24 + kTool + kToolGap;  // the second button from either end
  if (assets.config().edition.FridgeCopy) {
    engine::Button& fridge =
        Button("FridgeButton", top, At({0, 0.5f}, {kNext, 0}, kButton), "button_fridge");
    fridge.onClick.Bind(painter, [](Painter& p) { p.FridgeButton(); });
    Landscape(&fridge.object(), At({0, 1}, {kToolGap, -kSecond}, kButton));
    // A saved copy flashes the picture and flies a print of it into the button, over every
    // other part of the screen's interface.
    if (SceneObject* canvas = top->parent(); canvas && painter) {
      auto& flight = canvas->AddComponent<FridgeCopyFlight>();
      flight.area = painter ? painter->CustomSize : nullptr;
      flight.target = fridge.object().GetComponent<engine::RectTransform>();
      painter->onFridgeCopyMade.Bind(
          &flight, [](FridgeCopyFlight& f, std::shared_ptr<engine::PixelTexture> picture) {
            f.Play(std::move(picture));
          });
    }
  }
  engine::Button& clear =
      Button("ClearButton", top, At({0.5f, 0.5f}, {0, 0}, kButton), "button_clear");
  if (assets.config().edition.UndoableClear) {
    // Clear waits for a held finger, its ring filling round the button meanwhile.
    auto& hold = clear.object().AddComponent<HoldToConfirm>();
    hold.button = &clear;
    constexpr float m = -kHoldRingMargin;
    SceneObject* ringObject =
        ui::Rect(scene, "ClearHoldRing", &clear.object(), Stretch(m, m, m, m));
    hold.ring = &ringObject->AddComponent<HoldRing>();
    hold.ring->color = kHoldRingColor;
    hold.ring->trackColor = kHoldTrackColor;
    ringObject->SetActive(false);
    hold.onHeld.Bind(painter, [](Painter& p) { p.Clear(); });
  } else {
    clear.onClick.Bind(painter, [](Painter& p) { p.Clear(); });
  }
  Landscape(&clear.object(), At({1, 1}, {-kToolGap, -kToolGap}, kButton));
  // With Redo, Undo moves one place in and Redo takes the end.
  const bool redo = assets.config().edition.Redo;
  engine::Button& undo =
      Button("UndoButton", top, At({1, 0.5f}, {redo ? -kNext : -24.f, 0}, kButton), "button_undo");
  undo.onClick.Bind(painter, [](Painter& p) { p.Undo(); });
  Landscape(&undo.object(), At({0, 0}, {kToolGap, redo ? kSecond : kToolGap}, kButton));
  if (redo) {
    engine::Button& again =
        Button("RedoButton", top, At({1, 0.5f}, {-24, 0}, kButton), "button_redo");
    again.onClick.Bind(painter, [](Painter& p) { p.Redo(); });
    Landscape(&again.object(), At({0, 0}, {kToolGap, kToolGap}, kButton));
  }
}

void Builder::PainterBottomTools(SceneObject* bottom) {
  // One button per tool, each row spread evenly along the toolbar.
  struct Tool {
    const char* name;
    const char* art;
    void (*press)(Painter&);
  };
  std::vector<Tool> tools = {
      {"BrushButton", "tool_brush", [](Painter& p) { p.BrushButton(true); }},
      {"MarkerButton", "tool_marker", [](Painter& p) { p.BrushButton(false); }},
      {"PenButton", "tool_pen", [](Painter& p) { p.PenButton(); }},
      {"BucketButton", "tool_bucket", [](Painter& p) { p.BucketButton(); }},
      {"GlitterButton", "tool_glitter", [](Painter& p) { p.GlitterButton(); }},
      {"AnimatedGlitterButton", "tool_animated_glitter", [](Painter& p) { p.GlitterAnimButton(); }},
      {"PatternButton", "tool_pattern", [](Painter& p) { p.PatternButton(); }},
  };
  // The tools; the effects follow on the row below. An edition's eraser ends the tools' row,
  // its stickers the effects' row.
  const bool eraser = assets.config().edition.Eraser;
  const bool stickers = assets.config().edition.Stickers;
  if (eraser)
    tools.insert(tools.begin() + 4,
                 {"EraserButton", "tool_eraser", [](Painter& p) { p.EraserButton(); }});
  if (stickers)
    tools.push_back({"StickerButton", "tool_sticker", [](Painter& p) { p.StickerButton(); }});
  const int firstRowCount = eraser ? 5 : 4;
  const int count = static_cast<int>(tools.size());
  const float kToolBlockWidth = ToolBlockWidth();
  // Landscape: the block's columns counted from its right (0, the effects') and rows from its
  // bottom.
  const auto side = [](int fromRightColumn, int row) {
    const float fromRight =
        kToolGap + kTool / 2 + static_cast<float>(fromRightColumn) * (kTool + kToolGap);
    ui::Place place = At({1, 0}, {-fromRight, kToolGap + row * (kTool + kToolGap)}, {kTool, kTool});
    place.pivot = {0.5f, 0};
    return place;
  };
  for (int i = 0; i < count; ++i) {
    const bool firstRow = i < firstRowCount;
    const int inRow = firstRow ? firstRowCount : count - firstRowCount;
    const int column = firstRow ? i : i - firstRowCount;
    const float x = (column + 0.5f) / inRow;
    // Centred on its column, standing on the toolbar's bottom edge (the upper row on the
    // lower one); the palette strip takes the toolbar above the rows.
    ui::Place place = At({x, 0}, {0, kToolGap + (firstRow ? kTool + kToolGap : 0)}, {kTool, kTool});
    place.pivot = {0.5f, 0};
    auto press = tools[i].press;
    engine::Button& button = Button(tools[i].name, bottom, place, tools[i].art);
    button.onClick.Bind(painter, [press](Painter& p) { press(p); });
    // Landscape: the four tools down the block's left column from its top, the effects in its
    // right column standing on its bottom, so the cell under Clear stays empty; the eraser,
    // when there is one, takes that cell, and the sticker tool takes it without an eraser or
    // the top of a third column with one.
    const bool drawingTool = firstRow && column < 4;
    const bool stickerTool = stickers && i == count - 1;
    constexpr int kTop = kToolBlockRows - 1;
    Landscape(&button.object(), drawingTool   ? side(1, kTop - column)
                                : firstRow    ? side(0, kTop)
                                : stickerTool ? side(eraser ? 2 : 0, kTop)
                                              : side(0, 2 - column));
  }
  if (assets.config().edition.CrayonBox) {
    const CrayonBoxShape shape = CrayonBoxFit();
    CrayonBoxPalette(bottom, shape, kToolBlockWidth);
    if (stickers)
      StickerTrayOver(bottom->FindChild("CrayonBox"), shape.Size(false), shape.Size(true));
    return;
  }
  PaletteStrip(bottom, kPaletteHeight);
  // The strip (hanging from the toolbar's top in portrait) runs beside the tool block.
  if (SceneObject* strip = bottom->FindChild("Palette")) {
    auto* rt = strip->GetComponent<engine::RectTransform>();
    ui::Place row = PaletteRow(kPaletteHeight, kToolBlockWidth);
    ui::Place place =
        At({0.5f, 0}, {row.position.x, kPaletteHeight + rt->anchoredPosition().y}, rt->sizeDelta());
    place.pivot = rt->pivot();
    Landscape(strip, place);
    if (stickers) StickerTrayOver(strip, rt->sizeDelta(), rt->sizeDelta());
  }
}
