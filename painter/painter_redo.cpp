// Redo: each undo keeps the canvas it took back (newest last, at most MaxElement), and Redo
// puts the newest of them back, first pushing the canvas it replaces onto the undo history so
// that the step can be undone again. A press on the canvas forgets every redo step
// (SaveHistory), as do Clear and Back. After an undoable Clear was undone, Redo clears again.
#include <memory>
#include <string>
#include <utility>

#include "painter/painter.h"
#include "painter/replay_record.h"
#include "platform/gfx/render_target.h"
#include "sound/sound_manager.h"

void Painter::KeepForRedo() {
  if (MaxElement <= 0) return;
  if (static_cast<int>(RedoHistory.size()) >= MaxElement) RedoHistory.erase(RedoHistory.begin());
  auto snapshot =
      std::make_unique<CanvasSnapshot>("RedoHistory" + std::to_string(RedoHistory.size()));
  if (FinalRendererTexture) snapshot->Capture(*FinalRendererTexture, snapshotBuffers_);
  snapshot->animatedGlitter = glitterOnCanvas_;
  RedoHistory.push_back(std::move(snapshot));
}

void Painter::Redo() {
  SoundManager::Play(SoundManager::Sound::Undo);
  StopReplay();
  const bool followed = RecordBefore(static_cast<int>(replay::StepKind::Redo));
  if (RedoStep()) RecordAfter(static_cast<int>(replay::StepKind::Redo), followed);
}

bool Painter::RedoStep() {
  SettleSnapshot();
  if (RedoHistory.empty()) return false;
  paintedSinceSave_ = true;  // the canvas changes: pausing or quitting now stores it
  std::unique_ptr<CanvasSnapshot> step = std::move(RedoHistory.back());
  RedoHistory.pop_back();
  // The canvas it replaces becomes the newest undo step again, within the history's limit.
  PushHistory();
  // A snapshot that cannot be restored leaves the canvas as it is (Restore logs why). A step
  // that brings animated glitter back makes the canvas shimmer again.
  if (FinalRendererTexture && step && step->Restore(*FinalRendererTexture, snapshotBuffers_))
    glitterOnCanvas_ = step->animatedGlitter;
  return true;
}
