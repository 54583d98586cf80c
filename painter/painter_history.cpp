// History, undo, clear and save: up to MaxElement compressed snapshots of the canvas, taken at
// each press; undo writes the newest back, clear goes back to the line art (forgetting the
// history, or as one more step with UndoableClear), Back saves the picture under "image_<n>"
// and leaves; loading puts the saved picture (or the line art) on the canvas.
#include <algorithm>
#include <string>
#include <utility>

#include "catalogue/gallery_builder.h"
#include "catalogue/texture_store.h"
#include "painter/canvas_readback.h"
#include "painter/painter.h"
#include "painter/replay_record.h"
#include "platform/core/scene.h"
#include "platform/gfx/gpu_texture.h"
#include "platform/gfx/graphics.h"
#include "platform/gfx/material.h"
#include "platform/gfx/render_target.h"
#include "platform/imaging/resample.h"
#include "sound/sound_manager.h"

using engine::PixelTexture;

void Painter::SaveHistory() {
  // Every press on the canvas counts as painting, whether or not it changes a pixel.
  paintedSinceSave_ = true;
  // A new stroke: what was undone cannot come back. With pinch zoom it is kept aside until
  // the next press, for a pinch that cancels this stroke.
  droppedAtPress_.reset();
  redoBeforePress_.clear();
  if (PinchZoom) redoBeforePress_ = std::move(RedoHistory);
  RedoHistory.clear();
  PushHistory();
}

void Painter::PushHistory() {
  SettleSnapshot();
  const std::string name = "ImageHistory" + std::to_string(SavedElement);
  if (SavedElement < MaxElement) {
    ++SavedElement;
  } else if (DrawHistory.empty()) {
    return;  // a history that keeps nothing: the new snapshot would go at once
  } else {
    // Full: the oldest goes before the new one is taken, so the history never holds more.
    if (PinchZoom) droppedAtPress_ = std::move(DrawHistory.front());
    DrawHistory.erase(DrawHistory.begin());
  }
  auto snapshot = std::make_unique<CanvasSnapshot>(name);
  if (FinalRendererTexture) {
    // A GPU copy now, read back later: the press's work waits for no read-back. Where the copy
    // cannot be made the canvas is read at once.
    if (!snapshotCopy_) snapshotCopy_ = std::make_unique<engine::RenderTarget>();
    snapshotCopy_->SetName(FinalRendererTexture->name());
    if (engine::Graphics::CopyPixels(*FinalRendererTexture, *snapshotCopy_)) {
      unsettled_ = snapshot.get();
      copiedAfterFrame_ = scene().frameCount();
      SettleAfterNextFrame();
    } else {
      snapshot->Capture(*FinalRendererTexture, snapshotBuffers_);
    }
  }
  snapshot->animatedGlitter = glitterOnCanvas_;
  DrawHistory.push_back(std::move(snapshot));
}

void Painter::SettleAfterNextFrame() {
  // Work between frames also runs just before a frame when the host has not run it: the job
  // waits until a frame was drawn after the copy, so that the frame showing the press's paint
  // never waits for the read-back.
  scene().AfterFrame(&object(), [this] {
    if (!unsettled_) return;
    if (scene().frameCount() > copiedAfterFrame_)
      SettleSnapshot();
    else
      SettleAfterNextFrame();
  });
}

void Painter::SettleSnapshot() {
  CanvasSnapshot* snapshot = std::exchange(unsettled_, nullptr);
  if (!snapshot || !snapshotCopy_) return;
  // Only a snapshot the history still holds is worth the read-back.
  const bool held = std::any_of(DrawHistory.begin(), DrawHistory.end(),
                                [&](const auto& s) { return s.get() == snapshot; }) ||
                    droppedAtPress_.get() == snapshot;
  if (held) snapshot->Capture(*snapshotCopy_, snapshotBuffers_);
}

void Painter::Undo() {
  SoundManager::Play(SoundManager::Sound::Undo);
  StopReplay();
  const bool followed = RecordBefore(static_cast<int>(replay::StepKind::Undo));
  if (UndoStep()) RecordAfter(static_cast<int>(replay::StepKind::Undo), followed);
}

bool Painter::UndoStep() {
  SettleSnapshot();
  if (SavedElement <= 0 || DrawHistory.empty()) return false;
  paintedSinceSave_ = true;
  if (RedoEnabled) KeepForRedo();
  // A snapshot that cannot be restored leaves the canvas as it is (Restore logs why); the step
  // is used up either way.
  if (FinalRendererTexture && DrawHistory.back()) {
    DrawHistory.back()->Restore(*FinalRendererTexture, snapshotBuffers_);
    glitterOnCanvas_ = DrawHistory.back()->animatedGlitter;
  }
  DrawHistory.pop_back();
  --SavedElement;
  return true;
}

void Painter::Clear() {
  SoundManager::Play(SoundManager::Sound::TrashBin);
  StopReplay();
  ClearStep();
  RecordAfter(static_cast<int>(replay::StepKind::Clear), true);
}

void Painter::ClearStep() {
  SettleSnapshot();
  paintedSinceSave_ = true;
  if (UndoableClear) {
    // The picture before the clear is the newest step, as before a press: undo brings it
    // back, and what was undone earlier cannot be redone over the bare page. No pinch can
    // take this step back as it takes back a stroke's.
    RedoHistory.clear();
    redoBeforePress_.clear();
    strokeOnCanvas_ = false;
    PushHistory();
    droppedAtPress_.reset();
  }
  if (const engine::TextureRef art = LineArtTexture(); FinalRendererTexture && art)
    engine::Graphics::Blit(art, *FinalRendererTexture);
  glitterOnCanvas_ = false;
  if (UndoableClear) return;
  DrawHistory.clear();
  RedoHistory.clear();
  SavedElement = 0;
}

void Painter::Back() {
  SoundManager::Play(SoundManager::Sound::SaveDraw);
  StopReplay();
  // The history goes first, so that it and the save buffer are never held together.
  unsettled_ = nullptr;
  snapshotCopy_.reset();
  DrawHistory.clear();
  RedoHistory.clear();
  SavedElement = 0;
  snapshotBuffers_ = {};
  // Saved once the picture is on the canvas, when the child painted or nothing is stored yet
  // (the bare line art then marks the picture as visited); a stored picture is never written
  // again unchanged, and one that could not be read only painting may replace. Without a
  // picture handed over there is nothing to save under.
  if (canvasLoaded_ && (paintedSinceSave_ || !storedPicture_)) SaveCanvas();
  onLeave.Invoke();
}

bool Painter::SaveCanvas() {
  StopReplay();  // the painting is stored, never a replay's canvas
  if (!canvasLoaded_ || !TextureStore::Keeps(picture_.id) || !FinalRendererTexture) return false;
  const std::string key = TextureStore::KeyFor(picture_.id);
  const int w = OriginalTexture ? OriginalTexture->width() : 0;
  const int h = OriginalTexture ? OriginalTexture->height() : 0;
  // The save buffer holds one band of the canvas at a time: the picture is read back, encoded
  // and shrunk for its tile band by band, never held whole a second time.
  drawingTexture = std::make_unique<PixelTexture>(w, CanvasReadback::kBandRows, "drawingTexture");
  drawingTexture->SetFilterMode(engine::FilterMode::Bilinear);
  drawingTexture->SetWrapMode(engine::WrapMode::Clamp);
  CanvasReadback readback(*FinalRendererTexture, *drawingTexture, w, h,
                          GalleryBuilder::kThumbnailShrink);
  if (storedUnreadable_) TextureStore::KeepAside(key);
  // The painting's record goes into the same save as the painting.
  const std::function<void()> unstage = StageRecord(key);
  const bool saved = TextureStore::WriteRowsToStore(
      key, w, h, [&readback](uint32_t i, uint8_t* row) { readback.Row(i, row); });
  if (!saved && unstage) unstage();
  drawingTexture.reset();
  // The gallery's tile is made from these pixels rather than from the store once more.
  if (saved) {
    onSaved.Invoke(picture_.id, std::make_shared<PixelTexture>(readback.TakeThumbnail()));
    storedUnreadable_ = false;
    storedPicture_ = true;
    paintedSinceSave_ = false;
  }
  return saved;
}

void Painter::OnApplicationPause(bool paused) {
  // A replay ends first: what is stored, and whether, is the painting's own.
  if (paused) StopReplay();
  // A phone may drop the GPU's memory in the background: the snapshot is read while it holds.
  if (paused) SettleSnapshot();
  if (paused && isActiveAndEnabled() && paintedSinceSave_) SaveCanvas();
}

void Painter::OnApplicationQuit() {
  StopReplay();
  if (isActiveAndEnabled() && paintedSinceSave_) SaveCanvas();
}

void Painter::RendererTexturetoTexture2D() {
  TextureStore::Read read;
  if (TextureStore::Keeps(picture_.id)) {
    const std::string key = TextureStore::KeyFor(picture_.id);
    TextureStore::TidyKeptAside(key);
    read = TextureStore::ReadStored(key);
  }
  std::optional<PixelTexture>& stored = read.texture;
  storedUnreadable_ = read.unreadable;
  storedPicture_ = read.unreadable || (stored && !stored->empty());
  paintedSinceSave_ = false;
  if (FinalRendererTexture) {
    glitterOnCanvas_ = false;
    if (stored && !stored->empty()) {
      // A picture stored at another size (by an earlier version, at its screen's drawing area)
      // holds the picture fitted inside it, as the line art was: that part is scaled onto the
      // canvas by the copy pass. A picture of the canvas's proportions is taken whole.
      const engine::RenderTarget& canvas = *FinalRendererTexture;
      const engine::Placement part =
          engine::FitInside(canvas.width(), canvas.height(), stored->width(), stored->height());
      if (part.width == stored->width() && part.height == stored->height())
        engine::Graphics::Blit(*stored, *FinalRendererTexture);
      else
        engine::Graphics::Blit(engine::Cut(*stored, part), *FinalRendererTexture);
      glitterOnCanvas_ = HoldsAnimatedGlitter(*stored);
    } else if (const engine::TextureRef art = LineArtTexture()) {
      engine::Graphics::Blit(art, *FinalRendererTexture);
    }
  }
  if (engine::Material* mat = CanvasMaterial())
    mat->SetTexture("_MainTex", engine::TextureRef(FinalRendererTexture));
  onCanvasReady.Invoke();

  const int w = OriginalTexture ? OriginalTexture->width() : 0;
  const int h = OriginalTexture ? OriginalTexture->height() : 0;
  // The fills read the line art in place: OriginalTexture is not written again until the next
  // loading, which empties this view first.
  Pixels = OriginalTexture ? std::as_const(*OriginalTexture).pixels()
                           : std::span<const engine::Color8>();
  const size_t cells = static_cast<size_t>(w) * h;
  PixelState = std::make_unique<bool[]>(cells);
  texWidth = w;
  texHeight = h;
  // A lock of another canvas size cannot be read on this one: it goes, as before a first press.
  if (lockCells_ != cells) {
    LockPixelState.reset();
    lockCells_ = 0;
  }
  CloseLineArtGaps();
  LoadRecord(FinalRendererTexture && stored && !stored->empty());
}
