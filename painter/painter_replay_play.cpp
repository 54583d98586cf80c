// A painting's replay: PlayReplay swaps in a canvas and a history of its own and plays the
// record on it through the same lock, stroke, fill and history code, ten recorded frames a
// frame; when it ends, is stopped or anything else is asked of the painter, the painting's
// canvas and history come back untouched.
#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "catalogue/texture_store.h"
#include "painter/painter.h"
#include "painter/painter_replay.h"
#include "painter/sticker_sheet.h"
#include "platform/core/frame_demand.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/gfx/graphics.h"
#include "platform/gfx/material.h"
#include "platform/store/png_codec.h"

using replay::Step;
using replay::StepKind;

namespace {
// Ten recorded frames are played each frame; a frame takes at most one press, undo, redo or
// clear (each locks, fills or snapshots the whole canvas) and this many segments, so that a
// replay frame costs about what a painting frame does; a busy stretch then plays a little slower.
constexpr double kSpeed = 10;
constexpr int kMaxSegmentsPerFrame = 24;
// The finished picture stands this long before the painting returns.
constexpr int kHoldFrames = 45;

bool Heavy(StepKind k) {
  return k == StepKind::Press || k == StepKind::Sticker || k == StepKind::Undo ||
         k == StepKind::Redo || k == StepKind::Clear;
}
}  // namespace

void Painter::PlayReplay() {
  if (replaying() || !canReplay() || !FinalRendererTexture) return;
  SettleSnapshot();
  PainterReplay& r = *replay_;
  const int w = FinalRendererTexture->width(), h = FinalRendererTexture->height();
  // The record's start: the line art, or the canvas it was folded into.
  std::optional<engine::PixelTexture> base;
  if (!r.record.base.empty()) {
    engine::PngDecodeResult decoded =
        engine::DecodePng(r.record.base, {.maxPixels = TextureStore::kMaxPixels});
    if (!decoded.ok() || decoded.texture->width() != w || decoded.texture->height() != h) {
      engine::Log("Replay: the record's start picture does not decode");
      return;
    }
    base = std::move(decoded.texture);
  }
  if (!r.canvas || r.canvas->width() != w || r.canvas->height() != h) {
    r.canvas = std::make_unique<engine::RenderTarget>(w, h, "ReplayCanvas");
    r.canvas->SetFilterMode(FinalRendererTexture->filterMode());
    r.canvas->SetWrapMode(FinalRendererTexture->wrapMode());
  }
  if (base)
    engine::Graphics::Blit(*base, *r.canvas);
  else if (const engine::TextureRef art = LineArtTexture())
    engine::Graphics::Blit(art, *r.canvas);

  auto play = std::make_unique<PainterReplay::Playback>();
  PainterReplay::Kept& k = play->kept;
  k.canvas = FinalRendererTexture;
  engine::Material* shown = CanvasMaterial();
  if (shown) k.shown = shown->GetTexture("_MainTex");
  k.history = std::move(DrawHistory);
  k.redo = std::move(RedoHistory);
  k.redoBeforePress = std::move(redoBeforePress_);
  k.droppedAtPress = std::move(droppedAtPress_);
  k.savedElement = SavedElement;
  k.paintedSinceSave = paintedSinceSave_;
  k.glitterOnCanvas = glitterOnCanvas_;
  k.strokeOnCanvas = strokeOnCanvas_;
  k.strokePainted = strokePainted_;
  k.strokeStart = strokeStart_;
  k.previousFrom = previousFrom_;
  k.pixelUV = pixelUV;
  k.pixelUVOld = pixelUVOld;
  k.colour = PaintColor;
  k.mode = mode;
  k.drawMode = DrawMode;
  k.brushSize = BrushSize;
  k.animationGlitter = AnimationGlitter;
  if (Mat) {
    k.isBrush = Mat->GetFloat("_isBrush");
    k.usePattern = Mat->GetFloat("_UsePattern");
    k.patternTex = Mat->GetTexture("_PatternTex");
  }
  DrawHistory.clear();
  RedoHistory.clear();
  redoBeforePress_.clear();
  SavedElement = 0;
  strokeOnCanvas_ = false;
  glitterOnCanvas_ = base && HoldsAnimatedGlitter(*base);
  FinalRendererTexture = r.canvas.get();
  if (shown) shown->SetTexture("_MainTex", engine::TextureRef(FinalRendererTexture));

  play->record = r.record;
  play->restored = replay::RestoredSnapshots(play->record.steps, play->record.settings);
  r.playing = std::move(play);
  onReplayReady.Invoke(false);
  onReplaying.Invoke(true);
  engine::FrameDemand::Request();
}

void Painter::StopReplay() {
  if (!replaying()) return;
  PainterReplay& r = *replay_;
  std::unique_ptr<PainterReplay::Playback> play = std::move(r.playing);
  PainterReplay::Kept& k = play->kept;
  // A snapshot of the replay still to be read goes with the replay's history.
  unsettled_ = nullptr;
  FinalRendererTexture = k.canvas;
  if (engine::Material* shown = CanvasMaterial()) shown->SetTexture("_MainTex", k.shown);
  DrawHistory = std::move(k.history);
  RedoHistory = std::move(k.redo);
  redoBeforePress_ = std::move(k.redoBeforePress);
  droppedAtPress_ = std::move(k.droppedAtPress);
  SavedElement = k.savedElement;
  paintedSinceSave_ = k.paintedSinceSave;
  glitterOnCanvas_ = k.glitterOnCanvas;
  strokeOnCanvas_ = k.strokeOnCanvas;
  strokePainted_ = k.strokePainted;
  strokeStart_ = k.strokeStart;
  previousFrom_ = k.previousFrom;
  pixelUV = k.pixelUV;
  pixelUVOld = k.pixelUVOld;
  PaintColor = k.colour;
  mode = k.mode;
  DrawMode = k.drawMode;
  BrushSize = k.brushSize;
  AnimationGlitter = k.animationGlitter;
  if (Mat) {
    Mat->SetFloat("_isBrush", k.isBrush);
    Mat->SetFloat("_UsePattern", k.usePattern);
    Mat->SetTexture("_PatternTex", k.patternTex);
  }
  onReplaying.Invoke(false);
  onReplayReady.Invoke(canReplay());
  engine::FrameDemand::Request();
}

namespace {
// Pushes an undo step that will never be restored: the history counts it as the painter's own
// push would (PushHistory), without reading the canvas back.
void PushUnread(std::vector<std::unique_ptr<CanvasSnapshot>>& history, int& saved, int max) {
  if (saved < max) {
    ++saved;
  } else if (history.empty()) {
    return;
  } else {
    history.erase(history.begin());
  }
  history.push_back(std::make_unique<CanvasSnapshot>("ReplayStep"));
}
}  // namespace

void Painter::StepReplay() {
  PainterReplay::Playback& play = *replay_->playing;
  // A press anywhere stops the replay; the rest of that press paints nothing.
  if (engine::Input::pressedThisFrame()) {
    StopReplay();
    PointerOverUIObject = true;
    return;
  }
  engine::FrameDemand::Request();
  const std::vector<Step>& steps = play.record.steps;
  if (play.next >= steps.size()) {
    if (++play.holdFrames > kHoldFrames) StopReplay();
    return;
  }
  play.clock += kSpeed;
  bool heavyDone = false, budgetSpent = false;
  int segments = 0;
  while (play.next < steps.size()) {
    const Step& s = steps[play.next];
    const double due = play.next == 0 ? 0 : play.due + s.gapFrames;
    if (due > play.clock) break;
    budgetSpent = (Heavy(s.kind) && heavyDone) ||
                  (s.kind == StepKind::Line && segments >= kMaxSegmentsPerFrame);
    if (budgetSpent) {
      // A stretch that could not keep up plays on from where it is, rather than rushing.
      play.clock = due;
      break;
    }
    const bool restored = play.restored[play.next];
    switch (s.kind) {
      case StepKind::Paint: {
        mode = static_cast<::Mode>(s.paint.mode);
        DrawMode = static_cast<::DrawMode>(s.paint.drawMode);
        PaintColor = s.paint.colour;
        BrushSize = s.paint.brushSize;
        AnimationGlitter = DrawMode == ::DrawMode::AnimationGlitter;
        if (Mat) {
          Mat->SetFloat("_isBrush", s.paint.brushLook ? 1.f : 0.f);
          Mat->SetFloat("_UsePattern", s.paint.tiled ? 1.f : 0.f);
          if (s.paint.tiled && s.paint.tile >= 0 &&
              s.paint.tile < static_cast<int>(ReplayTiles.size()))
            Mat->SetTexture("_PatternTex", ReplayTiles[s.paint.tile]);
        }
        break;
      }
      case StepKind::Press:
        pixelUV = s.at;
        CreateAreaLock(static_cast<int>(s.at.x), static_cast<int>(s.at.y));
        HelpSmallFingersWithin(s.help);
        if (restored) {
          SaveHistory();
        } else {
          RedoHistory.clear();
          PushUnread(DrawHistory, SavedElement, MaxElement);
        }
        strokeStart_ = true;
        if (s.fill) Fill(pixelUV);
        heavyDone = true;
        break;
      case StepKind::Move:
        pixelUV = s.at;
        strokeStart_ = true;
        break;
      case StepKind::Sticker: {
        const int side = StickerSide(s.size);
        const auto picture = Stickers ? Stickers->Picture(s.sticker, side) : nullptr;
        if (!picture || !StickerMat) break;  // no sticker to lay: the rest plays on
        if (restored) {
          SaveHistory();
        } else {
          RedoHistory.clear();
          PushUnread(DrawHistory, SavedElement, MaxElement);
        }
        StampSticker(*picture, s.at, side);
        heavyDone = true;
        break;
      }
      case StepKind::Line:
        PaintLine(pixelUV, s.at, BrushSize);
        pixelUV = s.at;
        ++segments;
        break;
      case StepKind::Undo:
        UndoStep();
        heavyDone = true;
        break;
      case StepKind::Redo:
        RedoStep();
        heavyDone = true;
        break;
      case StepKind::Clear:
        ClearStep();
        heavyDone = true;
        break;
    }
    play.due = due;
    ++play.next;
  }
}
