/*
 * Translates SDL events into pointer events queued on Input, with positions converted to screen
 * pixels by the geometry last set. Handle keeps what is held in mouseDown_ and fingers_ and lets
 * that decide what is queued: a second press, or a release without a press, is swallowed.
 * CancelAll clears the same state, so releases that SDL delivers afterwards queue nothing.
 */
#include "platform/sdl/sdl_input.h"

#include <limits>

#include "platform/core/input.h"

namespace engine {

// In a 100 x 100 window with a 200 x 200 drawable, pixel (0, 0) maps to (1, 199): half a point is
// one drawable pixel, and y is flipped.
Vec2 WindowGeometry::WindowToScreen(Vec2 w) const {
  const float sx = float(drawableWidth) / windowWidth;
  const float sy = float(drawableHeight) / windowHeight;
  return {(w.x + 0.5f) * sx, drawableHeight - (w.y + 0.5f) * sy};
}

Vec2 WindowGeometry::ScreenToWindow(Vec2 s) const {
  const float sx = float(windowWidth) / drawableWidth;
  const float sy = float(windowHeight) / drawableHeight;
  return {s.x * sx - 0.5f, (drawableHeight - s.y) * sy - 0.5f};
}

Vec2 WindowGeometry::NormalizedToScreen(float x, float y) const {
  return {x * drawableWidth, (1 - y) * drawableHeight};
}

int64_t SdlPointerInput::PointerId(SDL_FingerID finger) {
  // Finger ids are never the mouse's id; a device reporting -1 gets another one.
  return finger == Input::kMouse ? std::numeric_limits<int64_t>::min() : int64_t(finger);
}

bool SdlPointerInput::Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) return true;
      if (e.button.button != SDL_BUTTON_LEFT) return true;
      const Vec2 p = geometry_.WindowToScreen({float(e.button.x), float(e.button.y)});
      lastMouse_ = p;
      if (e.type == SDL_MOUSEBUTTONDOWN) {
        if (mouseDown_) return true;
        mouseDown_ = true;
        Input::QueueDown(Input::kMouse, p);
      } else {
        if (!mouseDown_) return true;  // its press was cancelled already
        mouseDown_ = false;
        Input::QueueUp(Input::kMouse, p);
      }
      return true;
    }
    case SDL_MOUSEMOTION: {
      if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
      const Vec2 p = geometry_.WindowToScreen({float(e.motion.x), float(e.motion.y)});
      lastMouse_ = p;
      // Queued before the check for a missed release, so that release follows the move and lands
      // at the same position.
      Input::QueueMove(Input::kMouse, p);
      // Moving without the button while we think it is held: its release happened where we
      // could not see it.
      if (mouseDown_ && !(e.motion.state & SDL_BUTTON_LMASK)) MouseReleasedElsewhere();
      return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return true;
      const Vec2 p = geometry_.NormalizedToScreen(e.tfinger.x, e.tfinger.y);
      const SDL_FingerID finger = e.tfinger.fingerId;
      const int64_t id = PointerId(finger);
      if (e.type == SDL_FINGERDOWN) {
        // The insert reports false for a finger already held, so a repeated press is not queued
        // twice.
        if (!fingers_.insert(finger).second) return true;
        Input::QueueDown(id, p);
      } else if (!fingers_.contains(finger)) {
        return true;  // its press was cancelled, or happened before we were watching
      } else if (e.type == SDL_FINGERMOTION) {
        Input::QueueMove(id, p);
      } else {
        fingers_.erase(finger);
        Input::QueueUp(id, p);
      }
      return true;
    }
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
          CancelAll();
          return true;
        case SDL_WINDOWEVENT_LEAVE:
        case SDL_WINDOWEVENT_ENTER:
          // Neither event carries the button state, so the desktop is asked; a button still held
          // keeps the drag going outside the window.
          if (mouseDown_ && !(globalButtons() & SDL_BUTTON_LMASK)) MouseReleasedElsewhere();
          return true;
        default:
          return false;
      }
    default:
      return false;
  }
}

// Window events carry no pointer position, so the release lands at the last one seen.
void SdlPointerInput::MouseReleasedElsewhere() {
  mouseDown_ = false;
  Input::QueueUp(Input::kMouse, lastMouse_);
}

void SdlPointerInput::CancelAll() {
  // One cancel covers the mouse and the fingers together; with nothing held, none is queued.
  if (mouseDown_ || !fingers_.empty()) Input::QueueCancel();
  mouseDown_ = false;
  fingers_.clear();
}

void SdlPointerInput::Reset() {
  mouseDown_ = false;
  fingers_.clear();
  lastMouse_ = {};
}

}  // namespace engine
