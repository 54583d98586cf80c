// Stroke input: each frame the primary pointer becomes painting. A press on the canvas locks
// the region under the finger, pushes an undo snapshot and plays the tool's sound; a drag
// paints a segment from the previous to the current position; a bucket press fills the region;
// a release brings the top toolbar back and plays the finish effect.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

#include "app/game_manager.h"
#include "painter/painter.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/gfx/camera.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_animations.h"
#include "sound/sound_manager.h"

using engine::Input;
using engine::Vec2;

namespace {
constexpr float kToolbarSlideSeconds = 0.2f;
}  // namespace

void Painter::MouseDraw() {
  // Where the last ray struck the canvas, in canvas pixels (not rounded).
  auto hitPosition = [this] {
    return Vec2{hit.textureCoord.x * static_cast<float>(texWidth),
                hit.textureCoord.y * static_cast<float>(texHeight)};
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
      CreateAreaLock(static_cast<int>(pixelUV.x), static_cast<int>(pixelUV.y));
      HelpSmallFingers();
      SaveHistory();
      BeganStroke();
      strokeStart_ = true;
      if (mode == ::Mode::Brush || mode == ::Mode::Pen)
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
    if (mode == ::Mode::Brush || mode == ::Mode::Pen || mode == ::Mode::Futre) {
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
      // A radius of W x H makes the segment's box the whole canvas.
      PaintLine(pixelUVOld, pixelUV, static_cast<float>(texWidth * texHeight));
    }
    pixelUVOld = pixelUV;
  }

  // 4. Release.
  if (Input::releasedThisFrame()) {
    if (PointerOverUIObject) {
      PointerOverUIObject = false;
    } else {
      if (TopTools) engine::AnimateAnchoredY(TopTools, 0, kToolbarSlideSeconds);
      if (GameManager::instance) GameManager::instance->Draw_Effect(PaintColor);
    }
  }
}

bool Painter::IsPointerOverUIObject() const {
  engine::EventSystem* events = engine::EventSystem::current();
  if (!events) return false;
  engine::PointerEventData pointer;
  pointer.position = Input::position();
  std::vector<engine::RaycastResult> results;
  events->RaycastAll(pointer, results);
  return !results.empty();
}

bool Painter::RayTest() {
  if (!Maincam) return false;
  const engine::Ray ray = Maincam->ScreenPointToRay(Input::position());
  std::optional<engine::RaycastHit> h =
      engine::Physics::Raycast(ray, static_cast<uint32_t>(paintLayerMask), INFINITY, &scene());
  if (!h) return false;
  hit = *h;
  return true;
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
