// Stroke input: each frame the primary pointer becomes painting. A press on the canvas locks
// the region under the finger, pushes an undo snapshot and plays the tool's sound; a drag
// paints a segment from the previous to the current position; a bucket press fills the region;
// a release brings the top toolbar back and, when the press painted, plays the finish effect.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "painter/painter.h"
#include "platform/core/frame_demand.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/gfx/camera.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_animations.h"
#include "sound/sound_manager.h"

using engine::Input;
using engine::Vec2;

namespace {
constexpr float kToolbarSlideSeconds = 0.2f;
// A press's work runs inside its frame when the last press's took at most this: half a 60 Hz
// frame, which the press frame (a few milliseconds of its own) can spare.
constexpr float kPressWorkInFrameSeconds = 0.008f;
}  // namespace

void Painter::MouseDraw() {
  if (mode == ::Mode::Sticker) {
    StickerInput();  // painter_stickers.cpp
    return;
  }
  // Where the last ray struck the canvas, in canvas pixels (rounded to 1/8 pixel only while
  // the painting keeps a record, so that its replay paints at exactly the same points).
  auto hitPosition = [this] {
    return RecordedPoint(Vec2{hit.textureCoord.x * static_cast<float>(texWidth),
                              hit.textureCoord.y * static_cast<float>(texHeight)});
  };

  // 1. Press.
  if (Input::pressedThisFrame()) {
    if (IsPointerOverUIObject()) {
      PointerOverUIObject = true;
    } else if (!PointerOverUIObject) {
      if (!RayTest()) {
        engine::Log("Outside");
        ClickOutside = true;
        return;
      }
      if (TopTools)
        engine::AnimateAnchoredY(TopTools, TopTools->rect().height, kToolbarSlideSeconds);
      pixelUV = hitPosition();
      // The lock and the snapshot (and a bucket's fill, stage 3): while the last press's took
      // little they run at the end of this frame's input (stage 3), so this frame shows the
      // paint. When it took longer than a frame can spare (a slow phone) they run once this
      // frame is shown, in that order, and ask for the next frame at once, so the frame the
      // child sees right after the touch is not held up and the paint shows in the next one.
      // The work after the frame is also the fallback of a press that leaves the canvas in
      // this frame. Nothing paints before them: this frame's drag paints nothing.
      pressWork_ = PressWork{pixelUV, false};
      strokePainted_ = endAfterPress_ = false;
      scene().AfterFrame(&object(), [this] { FinishPress(false); });
      strokeStart_ = true;
      if (mode == ::Mode::Brush || mode == ::Mode::Pen || mode == ::Mode::Eraser)
        SoundManager::Play(SoundManager::Sound::OnBrush);
      else if (mode == ::Mode::FloodFill)
        SoundManager::Play(SoundManager::Sound::OnFill);
    }
  }

  // 2. Drag (the press frame counts as held too).
  if (Input::held() && !PointerOverUIObject) {
    if (!RayTest()) {
      engine::Log("Outside");
      ClickOutside = true;
      return;
    }
    pixelUVOld = pixelUV;
    pixelUV = hitPosition();
    // A stroke that comes back onto the canvas starts afresh at the re-entry point.
    if (ClickOutside) {
      pixelUVOld = pixelUV;
      ClickOutside = false;
      strokeStart_ = true;
    }
    if (mode == ::Mode::Brush || mode == ::Mode::Pen || mode == ::Mode::Futre ||
        mode == ::Mode::Eraser) {
      BrushMode = true;
      BucketMode = false;
      const Vec2 d = pixelUV - pixelUVOld;
      if (std::sqrt(d.x * d.x + d.y * d.y) > 0) PaintLine(pixelUVOld, pixelUV, BrushSize);
    }
  }

  // 3. Fill.
  if (Input::pressedThisFrame() && !PointerOverUIObject) {
    if (!RayTest()) {
      engine::Log("Outside");
      return;
    }
    if (mode == ::Mode::FloodFill) {
      BrushMode = false;
      BucketMode = true;
      // With the press's lock and snapshot, after this frame (a press without them fills now).
      if (pressWork_)
        pressWork_->fill = true;
      else
        Fill(pixelUV);
    }
    pixelUVOld = pixelUV;
    if (pressWork_ && lastPressWork_ <= kPressWorkInFrameSeconds) FinishPress(true);
  }

  // 4. Release.
  if (Input::releasedThisFrame()) {
    if (PointerOverUIObject) {
      PointerOverUIObject = false;
    } else {
      if (TopTools) engine::AnimateAnchoredY(TopTools, 0, kToolbarSlideSeconds);
      // A press that painted nothing (an outline, a stroke the lock held back) gets no
      // sparkle saying it worked; a press still to be finished decides after its fill.
      if (pressWork_)
        endAfterPress_ = true;
      else
        EndStroke();
    }
  }
}

void Painter::FinishPress(bool inPressFrame) {
  if (!pressWork_) return;
  const auto started = std::chrono::steady_clock::now();
  const PressWork work = *pressWork_;
  pressWork_.reset();
  pixelUV = work.at;
  RecordPress(work.at, work.fill);
  CreateAreaLock(static_cast<int>(work.at.x), static_cast<int>(work.at.y));
  // Help for small fingers may move the press (and its lock) to the nearest paintable region;
  // the stroke's next segment and a bucket's fill then start there.
  HelpSmallFingers();
  SaveHistory();
  BeganStroke();
  if (work.fill) Fill(pixelUV);
  lastPressWork_ = std::chrono::duration<float>(std::chrono::steady_clock::now() - started).count();
  // Work between frames changed the canvas: the next frame comes at once to show it.
  if (!inPressFrame) engine::FrameDemand::RequestNow();
  if (std::exchange(endAfterPress_, false)) EndStroke();
}

void Painter::EndStroke() {
  if (strokePainted_) onStrokeEnded.Invoke(PaintColor);
}

void Painter::Fill(Vec2 at) {
  // A radius of W x H makes the segment's box the whole canvas; both ends are the press point.
  PaintLine(at, at, static_cast<float>(texWidth * texHeight));
}

bool Painter::IsPointerOverUIObject() const {
  return Pointer().overInterface();
}

bool Painter::RayTest() {
  const std::optional<engine::RaycastHit> h = Pointer().world();
  if (!h) return false;
  hit = *h;
  return true;
}

engine::PointerTarget Painter::Pointer() const {
  return {scene(), Input::position(), Maincam, static_cast<uint32_t>(paintLayerMask)};
}

void Painter::CreateAreaLock(int posX, int posY) {
  // An all-false W x H lock: the buffer is kept while the canvas size holds, and cleared.
  const size_t cells = static_cast<size_t>(std::max(texWidth, 0)) * std::max(texHeight, 0);
  if (!LockPixelState || cells != lockCells_) {
    LockPixelState = std::make_unique<bool[]>(cells);
    lockCells_ = cells;
  } else {
    std::memset(LockPixelState.get(), 0, cells);
  }
  areaLock_.ClearArea(Art(), LockPixelState.get(), posX, posY);
}
