// Stickers (an edition's extra): with the sticker tool a press on the canvas holds the chosen
// sticker at the finger, shown over the canvas as a preview that follows it; the lift lays it
// into the painting (PlaceSticker), one undo step like a stroke. Laid into the canvas target,
// a sticker is saved, thumbnailed, copied for the fridge and reopened as paint is, and a
// painting with many stickers draws as fast as one without.
#include <algorithm>
#include <cmath>

#include "painter/painter.h"
#include "painter/sticker_sheet.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/screen.h"
#include "platform/gfx/gpu_texture.h"
#include "platform/gfx/immediate.h"
#include "platform/gfx/material.h"
#include "platform/gfx/render_target.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_animations.h"
#include "sound/sound_manager.h"

using engine::Input;
using engine::Vec2;

namespace {
constexpr float kUnknownDpi = 160;
constexpr float kToolbarSlideSeconds = 0.2f;
// The sparkle of a laid sticker: the gold of the palette's ring.
constexpr engine::ColorF kLaidSparkle{1, 0.82f, 0.3f, 1};
}  // namespace

void Painter::StickerButton() {
  AnimationGlitter = false;
  mode = ::Mode::Sticker;
  DrawMode = ::DrawMode::Default;
  ShowPalette(DrawMode);
}

void Painter::ChooseSticker(int sticker) {
  if (Stickers && Stickers->Has(sticker)) ChosenSticker = sticker;
}

float Painter::StickerSizePx() const {
  return StickerMillimetres * CanvasPixelsPerMillimetre();
}

int Painter::StickerSide(float sizePx) {
  return static_cast<int>(
      std::lround(std::clamp(sizePx, 1.f, static_cast<float>(StickerSheet::kMaxSide))));
}

bool Painter::PlaceSticker(int sticker, Vec2 canvasPos, float sizePx) {
  if (!Stickers || !StickerMat || !FinalRendererTexture || texWidth <= 0 || texHeight <= 0)
    return false;
  if (!std::isfinite(canvasPos.x) || !std::isfinite(canvasPos.y) || !std::isfinite(sizePx))
    return false;
  const int side = StickerSide(sizePx);
  const auto picture = Stickers->Picture(sticker, side);
  if (!picture) {
    engine::Log("Sticker " + std::to_string(sticker) + " cannot be drawn");
    return false;
  }
  // Where the painting's record keeps it, so that a replay lays it on the same pixels.
  canvasPos = RecordedPoint(canvasPos);
  // One undo step, taken as a press takes its own.
  SaveHistory();
  RecordSticker(sticker, canvasPos, sizePx);
  StampSticker(*picture, canvasPos, side);
  strokeOnCanvas_ = false;  // laid whole: no pinch takes it back as it takes a stroke
  onStickerPlaced.Invoke(sticker, canvasPos, sizePx);
  return true;
}

void Painter::StampSticker(const engine::PixelTexture& picture, Vec2 canvasPos, int side) {
  // Whole pixels: the picture's pixels land on canvas pixels, so it is as crisp as drawn.
  const float x0 = std::round(canvasPos.x - side / 2.f), y0 = std::round(canvasPos.y - side / 2.f);
  const float x1 = x0 + side, y1 = y0 + side;
  const float W = static_cast<float>(texWidth), H = static_cast<float>(texHeight);

  engine::RenderTarget::SetActive(FinalRendererTexture);
  engine::Immediate::PushMatrix();
  engine::Immediate::LoadPixelMatrix(0, W, 0, H);
  StickerMat->SetTexture("_MainTex", engine::TextureRef(&picture));
  StickerMat->SetTexture("_Outline", LineArtTexture());
  StickerMat->SetVector("_Size", {W, H, 0, 0});
  StickerMat->SetFloat("_Tolerance", tolerance);
  StickerMat->SetBlendMode(engine::BlendMode::Alpha);
  if (StickerMat->SetPass(0)) {
    engine::Immediate::Begin(engine::Immediate::Quads);
    engine::Immediate::Color(engine::ColorF::White());
    engine::Immediate::TexCoord({0, 0});
    engine::Immediate::Vertex3(x0, y0, 0);
    engine::Immediate::TexCoord({1, 0});
    engine::Immediate::Vertex3(x1, y0, 0);
    engine::Immediate::TexCoord({1, 1});
    engine::Immediate::Vertex3(x1, y1, 0);
    engine::Immediate::TexCoord({0, 1});
    engine::Immediate::Vertex3(x0, y1, 0);
    engine::Immediate::End();
  }
  engine::Immediate::PopMatrix();
  engine::Material::ClearActivePass();
  engine::RenderTarget::SetActive(nullptr);
  // The picture need not stay on the GPU once laid.
  StickerMat->SetTexture("_MainTex", nullptr);
}

void Painter::StickerInput() {
  const auto canvasPosition = [this] {
    return Vec2{hit.textureCoord.x * static_cast<float>(texWidth),
                hit.textureCoord.y * static_cast<float>(texHeight)};
  };
  if (Input::pressedThisFrame()) {
    if (IsPointerOverUIObject()) {
      PointerOverUIObject = true;
    } else if (!PointerOverUIObject) {
      if (!RayTest()) {
        engine::Log("Outside");
      } else if (Stickers && Stickers->Has(ChosenSticker)) {
        heldStickerAt_ = canvasPosition();
        heldStickerScreen_ = Input::position();
        if (TopTools)
          engine::AnimateAnchoredY(TopTools, TopTools->rect().height, kToolbarSlideSeconds);
        SoundManager::Play(SoundManager::Sound::OnBrush);
      }
    }
  }
  // A second finger (a pinch) takes the held sticker away: it was not laid. So does a finger
  // that went up while the painting screen was not looking (it was left meanwhile).
  const bool fingerGone =
      !Input::held() && !Input::pressedThisFrame() && !Input::releasedThisFrame();
  if (pinching_ || fingerGone) heldStickerAt_.reset();
  // The finger drags it; off the canvas it stays where the canvas last had it.
  if (heldStickerAt_ && Input::held() && RayTest()) {
    heldStickerAt_ = canvasPosition();
    heldStickerScreen_ = Input::position();
  }
  if (Input::releasedThisFrame()) {
    if (PointerOverUIObject) {
      PointerOverUIObject = false;
    } else {
      if (TopTools) engine::AnimateAnchoredY(TopTools, 0, kToolbarSlideSeconds);
      if (heldStickerAt_ && PlaceSticker(ChosenSticker, *heldStickerAt_, StickerSizePx()))
        onStrokeEnded.Invoke(kLaidSparkle);
      heldStickerAt_.reset();
    }
  }
  ShowHeldSticker();
}

void Painter::ShowHeldSticker() {
  if (!StickerPreview) return;
  engine::SceneObject& preview = StickerPreview->object();
  const bool holding = heldStickerAt_ && mode == ::Mode::Sticker;
  if (!holding) {
    if (preview.activeSelf()) preview.SetActive(false);
    StickerPreview->texture = {};
    previewPicture_.reset();
    return;
  }
  auto* rect = preview.GetComponent<engine::RectTransform>();
  engine::RectTransform* area = rect ? rect->parentRect() : nullptr;
  if (!area) return;
  // The finger's screen position, in the preview's parent's units from its bottom-left corner.
  area->SyncWithAncestors();
  const engine::Rect screen = area->worldRect();
  const engine::Rect units = area->rect();
  const float unitsPerPixel = screen.width > 0 ? units.width / screen.width : 1.f;
  const float dpi = engine::Screen::dpi > 0 ? engine::Screen::dpi : kUnknownDpi;
  const float sidePixels = StickerMillimetres * dpi / 25.4f;
  const int side = std::max(1, static_cast<int>(std::lround(sidePixels)));
  if (!previewPicture_ || previewSticker_ != ChosenSticker || previewPicture_->width() != side) {
    previewPicture_ = Stickers ? Stickers->Picture(ChosenSticker, side) : nullptr;
    previewSticker_ = ChosenSticker;
  }
  StickerPreview->texture = engine::TextureRef(previewPicture_.get());
  const Vec2 finger = heldStickerScreen_;
  rect->SetAnchors({0, 0}, {0, 0});
  rect->SetPivot({0.5f, 0.5f});
  rect->SetAnchoredPosition(
      {(finger.x - screen.x) * unitsPerPixel, (finger.y - screen.y) * unitsPerPixel});
  rect->SetSizeDelta({side * unitsPerPixel, side * unitsPerPixel});
  if (!preview.activeSelf()) preview.SetActive(true);
}
