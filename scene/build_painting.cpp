// The painting screen: a world object holding the canvas quad with its Painter, the camera
// that captures the line art, and its own interface canvas with the drawing area and the two
// toolbars (Back, the copy for the fridge, Undo, Redo and Clear on top; the palette strip and
// the tools along the bottom). The fridge copy and Redo are there unless the edition turns
// them off.
#include <algorithm>

#include "app/game_manager.h"
#include "painter/painter.h"
#include "painter/painter_materials.h"
#include "platform/core/screen.h"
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
constexpr float kTopToolsHeight = 140;
// The bottom toolbar: the palette strip on top, the row of tool buttons below it.
constexpr float kPaletteHeight = 240;
constexpr float kToolRowHeight = 190;
constexpr float kBottomToolsHeight = kPaletteHeight + kToolRowHeight;
constexpr float kToolSize = 150;  // about 8.5 mm on a phone; a swatch is 160
constexpr float kToolGap = 6;     // the least space between two tool buttons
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
  Button("BackButton", top, At({0, 0.5f}, {24, 0}, {120, 120}), "button_back")
      .onClick.Bind(painter, [](Painter& p) { p.Back(); });
  if (assets.config().edition.FridgeCopy)
    Button("FridgeButton", top, At({0, 0.5f}, {168, 0}, {120, 120}), "button_fridge")
        .onClick.Bind(painter, [](Painter& p) { p.FridgeButton(); });
  // With Redo, Undo moves one place left and Redo takes its place beside Clear.
  const bool redo = assets.config().edition.Redo;
  Button("UndoButton", top, At({1, 0.5f}, {redo ? -312.f : -168.f, 0}, {120, 120}), "button_undo")
      .onClick.Bind(painter, [](Painter& p) { p.Undo(); });
  if (redo)
    Button("RedoButton", top, At({1, 0.5f}, {-168, 0}, {120, 120}), "button_redo")
        .onClick.Bind(painter, [](Painter& p) { p.Redo(); });
  Button("ClearButton", top, At({1, 0.5f}, {-24, 0}, {120, 120}), "button_clear")
      .onClick.Bind(painter, [](Painter& p) { p.Clear(); });
}

void Builder::PainterBottomTools(SceneObject* bottom) {
  // One button per tool, spread evenly along the toolbar.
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
  const int count = static_cast<int>(std::size(tools));
  // On a tall narrow phone the row is narrower than its reference width: the buttons shrink
  // to their share of it instead of overlapping (the canvas scales with the screen's height).
  const float height = static_cast<float>(std::max(engine::Screen::height, 1));
  const float rowWidth = engine::Screen::width * assets.config().ReferenceResolution.y / height;
  const float size = std::min(kToolSize, rowWidth / count - kToolGap);
  for (int i = 0; i < count; ++i) {
    const float x = (i + 0.5f) / count;
    auto press = tools[i].press;
    Button(tools[i].name, bottom, At({x, 0}, {0, (kToolRowHeight - size) / 2}, {size, size}),
           tools[i].art)
        .onClick.Bind(painter, [press](Painter& p) { press(p); });
  }
  PaletteStrip(bottom, kPaletteHeight);
}
