// Painter set-up: construction defaults, fitting the drawing area above the banner, the screen
// quad, and the loading routine that captures the selected picture's line art each time the
// painting screen opens.
#include "painter/painter.h"

#include <algorithm>
#include <cmath>

#include "ads/ad_manager.h"
#include "ads/banner_size.h"
#include "painter/outline_scan.h"
#include "painter/painter_materials.h"
#include "painter/painter_replay.h"
#include "painter/span_batch.h"
#include "platform/core/field_table.h"
#include "platform/core/frame_demand.h"
#include "platform/core/scene_object.h"
#include "platform/core/screen.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/gpu_texture.h"
#include "platform/gfx/graphics.h"
#include "platform/gfx/material.h"
#include "platform/gfx/mesh.h"
#include "platform/gfx/render_target.h"
#include "platform/gfx/renderer.h"
#include "platform/gfx/screen_quad.h"
#include "platform/gfx/sprite.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

using engine::Vec2;
using engine::Vec3;

namespace {
// Every field a copy takes or reflection shows, once. A copy takes the settings and scene
// references, never the canvas state; the dump lists the shown ones in this order.
using engine::Copied;
using engine::CopiedAndShown;
using engine::Shown;
constexpr engine::FieldTable kFields(
    CopiedAndShown("PaintColor", &Painter::PaintColor), CopiedAndShown("mode", &Painter::mode),
    CopiedAndShown("DrawMode", &Painter::DrawMode),
    CopiedAndShown("BrushSize", &Painter::BrushSize),
    CopiedAndShown("Hardness", &Painter::Hardness),
    CopiedAndShown("tolerance", &Painter::tolerance),
    CopiedAndShown("paintLayerMask", &Painter::paintLayerMask),
    Shown("texWidth", &Painter::texWidth), Shown("texHeight", &Painter::texHeight),
    Shown("SavedElement", &Painter::SavedElement),
    CopiedAndShown("MaxElement", &Painter::MaxElement),
    Shown("PointerOverUIObject", &Painter::PointerOverUIObject),
    Shown("ClickOutside", &Painter::ClickOutside), Shown("pixelUV", &Painter::pixelUV),
    Shown("pixelUVOld", &Painter::pixelUVOld), CopiedAndShown("MainCanvas", &Painter::MainCanvas),
    CopiedAndShown("Maincam", &Painter::Maincam), CopiedAndShown("Drawcam", &Painter::Drawcam),
    CopiedAndShown("eventSystem", &Painter::eventSystem),
    CopiedAndShown("CustomSize", &Painter::CustomSize),
    CopiedAndShown("BottomTools", &Painter::BottomTools),
    CopiedAndShown("TopTools", &Painter::TopTools),
    CopiedAndShown("CustomRendercam", &Painter::CustomRendercam),
    CopiedAndShown("TargetTex", &Painter::TargetTex),
    // Render targets and materials are shared by the copy but are not scene references.
    Copied("FinalRendererTexture", &Painter::FinalRendererTexture),
    Copied("OriginalRendererTexture", &Painter::OriginalRendererTexture),
    Copied("CustomRenderTex", &Painter::CustomRenderTex), Copied("Mat", &Painter::Mat),
    Copied("OffsetScale", &Painter::OffsetScale),
    CopiedAndShown("RedoEnabled", &Painter::RedoEnabled),
    CopiedAndShown("UndoableClear", &Painter::UndoableClear),
    CopiedAndShown("CloseGaps", &Painter::CloseGaps),
    CopiedAndShown("TouchHelp", &Painter::TouchHelp),
    CopiedAndShown("PinchZoom", &Painter::PinchZoom),
    CopiedAndShown("EffectFills", &Painter::EffectFills), Shown("Zoom", &Painter::Zoom),
    Copied("Stickers", &Painter::Stickers), Copied("StickerMat", &Painter::StickerMat),
    CopiedAndShown("ChosenSticker", &Painter::ChosenSticker),
    CopiedAndShown("StickerMillimetres", &Painter::StickerMillimetres),
    CopiedAndShown("StickerPreview", &Painter::StickerPreview),
    Copied("ReplayEnabled", &Painter::ReplayEnabled));
}  // namespace

Painter::Painter() : spans_(std::make_unique<SpanBatch>()) {}

Painter::Painter(const Painter& o)
    : engine::SingleInstance<Painter>(o), spans_(std::make_unique<SpanBatch>()) {
  kFields.CopyInto(*this, o);
}

Painter::~Painter() = default;

engine::Material* Painter::CanvasMaterial() const {
  auto* r = object().GetComponent<engine::MeshRenderer>();
  if (!r) return nullptr;
  // The quad's material as the scene gave it, kept here: the renderer is pointed at the plain
  // path or back at this one each frame.
  if (!canvasMaterial_)
    canvasMaterial_ =
        r->sharedMaterial ? r->sharedMaterial : std::make_shared<engine::Material>(r->material());
  return canvasMaterial_.get();
}

bool Painter::HoldsAnimatedGlitter(const engine::PixelTexture& picture) {
  // The brush writes the glitter marker (alpha 0.8) only with animated glitter; plain paint and
  // the line art leave the canvas opaque. The canvas shader reads alphas from 0.7 below 0.995.
  for (const engine::Color8& c : picture.pixels())
    if (c.a >= 179 && c.a < 254) return true;
  return false;
}

void Painter::LateUpdate() {
  auto* r = object().GetComponent<engine::MeshRenderer>();
  engine::Material* canvas = CanvasMaterial();
  if (!r || !canvas) return;
  const engine::TextureRef shown = canvas->GetTexture("_MainTex");
  if (glitterOnCanvas_ && shown) {
    // The glitter shimmers with time: every frame is new.
    engine::FrameDemand::Request();
    if (r->sharedMaterial != canvasMaterial_) r->SetMaterial(canvasMaterial_);
    return;
  }
  if (!plainCanvas_) plainCanvas_ = CreatePlainCanvasMaterial();
  plainCanvas_->SetTexture("_MainTex", shown);
  if (r->sharedMaterial != plainCanvas_) r->SetMaterial(plainCanvas_);
}

LineArt Painter::Art() const {
  // While a new picture is captured the view is empty: the fills find nothing to paint.
  if (Pixels.size() != static_cast<size_t>(std::max(texWidth, 0)) * std::max(texHeight, 0))
    return {nullptr, 0, 0, tolerance};
  LineArt art{closedArt_.size() == Pixels.size() ? closedArt_.data() : Pixels.data(), texWidth,
              texHeight, tolerance};
  // The planes and reach made for these pixels (PrepareFillArt); none while it is to come.
  if (fillPlanesOf_ == art.Pixels && fillPlanes_.Fit(art, paint::OutlineThreshold(tolerance))) {
    art.rimReach = rimReach_;
    art.planes = &fillPlanes_;
  }
  return art;
}

engine::TextureRef Painter::LineArtTexture() const {
  if (lineArtCaptured_ && CustomRenderTex) return engine::TextureRef(CustomRenderTex);
  return OriginalTexture ? engine::TextureRef(*OriginalTexture) : engine::TextureRef();
}

void Painter::Awake() {
  if (!MainCanvas || !CustomSize) return;
  FitAboveBanner();
  // Until a picture opens (and gives the canvas its size) the canvas fills the drawing area.
  SizeCanvas(static_cast<int>(std::floor(CustomSize->rect().width)),
             static_cast<int>(std::floor(CustomSize->rect().height)));
  FitCanvasIntoArea();
}

void Painter::FitAboveBanner() {
  // The drawing area is fitted above the banner: b' is the banner height in canvas units.
  const float b = GetBannerSize::adHeight();
  const float k = static_cast<float>(engine::Screen::height) / MainCanvas->rect().height;
  const float bc = b / k;
  const Vec2 offset = CustomSize->offsetMin();
  CustomSize->SetOffsetMin({offset.x, offset.y - bannerInset_ + bc});
  bannerInset_ = bc;
  if (BottomTools) BottomTools->SetAnchoredPosition({0, bc});
}

void Painter::SizeCanvas(int w, int h) {
  for (engine::RenderTarget* t : {CustomRenderTex, OriginalRendererTexture, FinalRendererTexture}) {
    if (!t || (t->width() == w && t->height() == h)) continue;
    t->Release();
    t->Resize(w, h);
  }
}

picture_canvas::Size Painter::CanvasForPicture() const {
  if (TargetTex && TargetTex->texture && TargetTex->texture.width() > 0 &&
      TargetTex->texture.height() > 0)
    return picture_canvas::SizeFor(TargetTex->texture.width(), TargetTex->texture.height());
  const engine::RenderTarget* canvas = FinalRendererTexture;
  if (canvas && canvas->width() > 0 && canvas->height() > 0)
    return {canvas->width(), canvas->height()};
  if (!CustomSize) return {};
  return {static_cast<int>(CustomSize->rect().width), static_cast<int>(CustomSize->rect().height)};
}

void Painter::FollowScreen() {
  if (!MainCanvas || !CustomSize) return;
  FitAboveBanner();
  auto* filter = object().GetComponent<engine::MeshFilter>();
  if (filter && filter->mesh) {
    filter->mesh->SetVertices(engine::ScreenCornersInWorld(Maincam));
    filter->mesh->RecalculateBounds();
  }
  FitCanvasIntoArea();
}

void Painter::FitCanvasIntoArea() {
  const engine::RenderTarget* canvas = FinalRendererTexture;
  if (!canvas || canvas->width() <= 0 || canvas->height() <= 0 || !Maincam) return;
  CustomSize->SyncWithAncestors();
  const engine::Rect area = CustomSize->worldRect();  // screen pixels
  const float W = static_cast<float>(std::max(engine::Screen::width, 1));
  const float H = static_cast<float>(std::max(engine::Screen::height, 1));
  const float fit = std::min(area.width / canvas->width(), area.height / canvas->height());
  // The quad spans the whole screen at scale 1: scaling it by these fractions leaves the
  // canvas's size in pixels, centred on the drawing area.
  object().SetLocalScale({canvas->width() * fit / W, canvas->height() * fit / H, 1});
  const Vec2 c = area.center();
  const Vec3 world = Maincam->ScreenToWorldPoint({c.x, c.y, 0});
  object().SetPosition({world.x, world.y, 0});
}

void Painter::CreateQuad() {
  auto* filter = object().GetComponent<engine::MeshFilter>();
  engine::Material* mat = CanvasMaterial();
  // The glitter's flakes are laid out in canvas pixels.
  const Vec2 size = FinalRendererTexture ? Vec2{static_cast<float>(FinalRendererTexture->width()),
                                                static_cast<float>(FinalRendererTexture->height())}
                                         : Vec2{};
  if (filter && filter->mesh && mat) {
    mat->SetTexture("_MainTex", nullptr);
    mat->SetVector("_Size", {size.x, size.y, 0, 0});
    mat->SetTexture("_OriginalTex", engine::TextureRef(CustomRenderTex));
    engine::SetScreenQuad(*filter->mesh, Maincam);
  } else if (mat) {
    mat->SetVector("_Size", {size.x, size.y, 0, 0});
    mat->SetTexture("_MainTex", nullptr);
    mat->SetTexture("_OriginalTex", LineArtTexture());
  }
  engine::EnsureMeshCollider(object());
}

void Painter::OnEnable() {
  if (AdManager::instance) AdManager::instance->ShowBanner();
  StartTask(Initialization());
}

void Painter::OnDisable() {
  StopReplay();
  ResetZoom();  // leaving the picture: the next opening starts at 1x
  if (engine::Material* mat = CanvasMaterial()) mat->SetTexture("_MainTex", nullptr);
}

void Painter::Update() {
  if (replaying()) return StepReplay();  // a replay paints, the finger does not
  HandleTwoFingers();
  MouseDraw();
}

engine::FrameTask Painter::Initialization() {
  // 1: a fresh line-art texture at the picture's canvas size; the scene renders the selected
  // picture into CustomRenderTex during this frame. The fills' view of the old one goes first.
  // Its pixels are only made when they are read back, so that they never coexist with the
  // picture being decoded and uploaded for the capture.
  Pixels = {};
  closedArt_ = {};
  fillPlanesOf_ = nullptr;
  lineArtCaptured_ = false;
  canvasLoaded_ = false;
  // The canvas is the picture's size whatever the screen's shape; the targets take it before
  // the capture renders into them this frame, and the quad shows it fitted into the area.
  const picture_canvas::Size canvas = CanvasForPicture();
  const int w = canvas.width, h = canvas.height;
  SizeCanvas(w, h);
  if (MainCanvas && CustomSize) FitCanvasIntoArea();
  OriginalTexture = std::make_unique<engine::PixelTexture>(0, 0, "CustomTexture");
  OriginalTexture->SetFilterMode(engine::FilterMode::Bilinear);
  OriginalTexture->SetWrapMode(engine::WrapMode::Clamp);
  co_await engine::EndOfFrame{};
  // 2: read the rendered line art back. Read in full, the target keeps serving as its GPU copy.
  OriginalTexture->Reinitialize(w, h);
  if (CustomRenderTex) {
    engine::RenderTarget::SetActive(CustomRenderTex);
    const bool read = engine::Graphics::ReadPixels(
        {0, 0, CustomRenderTex->width(), CustomRenderTex->height()}, *OriginalTexture, 0, 0);
    engine::RenderTarget::SetActive(nullptr);
    lineArtCaptured_ = read && !OriginalTexture->empty() &&
                       CustomRenderTex->width() == OriginalTexture->width() &&
                       CustomRenderTex->height() == OriginalTexture->height();
  }
  OriginalTexture->Apply();
  co_await engine::EndOfFrame{};
  // 3: the quad and the picture on the canvas.
  CreateQuad();
  SetTexture();
  RendererTexturetoTexture2D();
  canvasLoaded_ = true;
}

// The save buffer lives only while Back saves: an earlier one just goes.
void Painter::SetTexture() {
  drawingTexture.reset();
}

void Painter::Open(PictureToPaint picture) {
  picture_ = std::move(picture);
  if (TargetTex)
    TargetTex->texture = picture_.lineArt && picture_.lineArt->texture
                             ? engine::TextureRef(picture_.lineArt->texture.get())
                             : engine::TextureRef();
}

void Painter::Close() {
  if (TargetTex) TargetTex->texture = {};
  picture_.lineArt.reset();
}

void Painter::Reflect(engine::FieldVisitor& v) {
  kFields.Reflect(*this, v);
  onShowPalette.Reflect(v, "onShowPalette");
  onLeave.Reflect(v, "onLeave");
  onCanvasReady.Reflect(v, "onCanvasReady");
  onStrokeEnded.Reflect(v, "onStrokeEnded");
  onSaved.Reflect(v, "onSaved");
  onFridgeCopyMade.Reflect(v, "onFridgeCopyMade");
  onReplayReady.Reflect(v, "onReplayReady");
  onReplaying.Reflect(v, "onReplaying");
}
