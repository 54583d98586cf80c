// The painting screen: a world object holding the canvas quad with its Painter, the camera
// that captures the line art, and its own interface canvas with the drawing area and the two
// toolbars (Back, the copy for the fridge, Clear, Undo and Redo on top; the palette strip and
// the tools along the bottom). The fridge copy and Redo are there unless the edition turns
// them off.
#include <algorithm>

#include "app/game_manager.h"
#include "painter/painter.h"
#include "painter/painter_materials.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/mesh.h"
#include "platform/gfx/renderer.h"
#include "platform/ui/graphic.h"
#include "scene/builder.h"
#include "scene/line_art_capture.h"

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
}  // namespace

void Builder::PaintingScreen() {
  SceneObject* screen = scene.CreateObject("painterPanel");
  gm->painterPanel = screen;
  SceneObject* quad = scene.CreateObject("Painter", screen);
  quad->SetLayer(0);
  quad->AddComponent<engine::MeshFilter>();
  auto& renderer = quad->AddComponent<engine::MeshRenderer>();
  renderer.SetMaterial(CreateCanvasMaterial(assets.assetDir()));

  SceneObject* canvas = Canvas("PainterCanvas", 1, screen);
  SceneObject* area =
      ui::Rect(scene, "CustomSize", canvas, Stretch(0, kBottomToolsHeight, 0, kTopToolsHeight));
  engine::Image& ground =
      ui::Image(scene, "PaperEdge", canvas, Stretch(), nullptr, ColorF::Clear());
  ground.raycastTarget = false;
  SceneObject* targetObject = ui::Rect(scene, "TargetTex", area, Stretch());
  auto& target = targetObject->AddComponent<engine::RawImage>();
  target.color = ColorF::Clear();  // captured into the line-art target, never shown directly
  target.raycastTarget = false;

  SceneObject* top = Toolbar("TopTools", "TopBar", canvas, 1, kTopToolsHeight);
  SceneObject* bottom = Toolbar("BottomTools", "BottomBar", canvas, 0, kBottomToolsHeight);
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
  painter->CloseGaps = edition.CloseGaps;
  painter->TouchHelp = edition.TouchHelp;
  painter->PinchZoom = edition.PinchZoom;
  for (const PictureEntry& entry : assets.config().catalogue)
    painter->PictureNames.push_back(entry.Picture.stem().string());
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
  screen->SetActive(false);
}

void Builder::PainterTopTools(SceneObject* top) {
  // Clear wipes everything: it stands alone in the middle, away from Undo and Redo, which a
  // child presses often and in a hurry.
  OnBackKey(Button("BackButton", top, At({0, 0.5f}, {24, 0}, {kTool, kTool}), "button_back"))
      .onClick.Bind(painter, [](Painter& p) { p.Back(); });
  constexpr float kNext = 24 + kTool + kToolGap;  // the second button from either end
  if (assets.config().edition.FridgeCopy)
    Button("FridgeButton", top, At({0, 0.5f}, {kNext, 0}, {kTool, kTool}), "button_fridge")
        .onClick.Bind(painter, [](Painter& p) { p.FridgeButton(); });
  Button("ClearButton", top, At({0.5f, 0.5f}, {0, 0}, {kTool, kTool}), "button_clear")
      .onClick.Bind(painter, [](Painter& p) { p.Clear(); });
  // With Redo, Undo moves one place in and Redo takes the end.
  const bool redo = assets.config().edition.Redo;
  Button("UndoButton", top, At({1, 0.5f}, {redo ? -kNext : -24.f, 0}, {kTool, kTool}),
         "button_undo")
      .onClick.Bind(painter, [](Painter& p) { p.Undo(); });
  if (redo)
    Button("RedoButton", top, At({1, 0.5f}, {-24, 0}, {kTool, kTool}), "button_redo")
        .onClick.Bind(painter, [](Painter& p) { p.Redo(); });
}

void Builder::PainterBottomTools(SceneObject* bottom) {
  // One button per tool, each row spread evenly along the toolbar.
  struct Tool {
    const char* name;
    const char* art;
    void (*press)(Painter&);
  };
  const Tool tools[] = {
      {"BrushButton", "tool_brush", [](Painter& p) { p.BrushButton(true); }},
      {"MarkerButton", "tool_marker", [](Painter& p) { p.BrushButton(false); }},
      {"PenButton", "tool_pen", [](Painter& p) { p.PenButton(); }},
      {"BucketButton", "tool_bucket", [](Painter& p) { p.BucketButton(); }},
      {"GlitterButton", "tool_glitter", [](Painter& p) { p.GlitterButton(); }},
      {"AnimatedGlitterButton", "tool_animated_glitter", [](Painter& p) { p.GlitterAnimButton(); }},
      {"PatternButton", "tool_pattern", [](Painter& p) { p.PatternButton(); }},
  };
  constexpr int kFirstRow = 4;  // the tools; the effects follow on the row below
  const int count = static_cast<int>(std::size(tools));
  for (int i = 0; i < count; ++i) {
    const bool firstRow = i < kFirstRow;
    const int inRow = firstRow ? kFirstRow : count - kFirstRow;
    const int column = firstRow ? i : i - kFirstRow;
    const float x = (column + 0.5f) / inRow;
    // Centred on its column, standing on the toolbar's bottom edge (the upper row on the
    // lower one); the palette strip takes the toolbar above the rows.
    ui::Place place = At({x, 0}, {0, kToolGap + (firstRow ? kTool + kToolGap : 0)}, {kTool, kTool});
    place.pivot = {0.5f, 0};
    auto press = tools[i].press;
    Button(tools[i].name, bottom, place, tools[i].art).onClick.Bind(painter, [press](Painter& p) {
      press(p);
    });
  }
  PaletteStrip(bottom, kPaletteHeight);
}
