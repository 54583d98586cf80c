// Turns SDL's mouse, touch and window events into engine::Input events, in screen pixels with
// the origin at the bottom-left.
//
// Implemented:
// - mouse, first button only (pointer id Input::kMouse); moves without a button update the
//   position; mouse events SDL synthesises from touch (SDL_TOUCH_MOUSEID) are dropped, and so
//   are touch events synthesised from the mouse (SDL_MOUSE_TOUCHID), so nothing is fed twice;
// - touch, every finger by its id (Input decides which one is primary);
// - HiDPI: window coordinates are points, the screen is the drawable in pixels;
// - a held pointer always ends with a release: a release outside the window, a release missed
//   while the pointer was outside (seen on leave, enter or the next move) and focus loss all end
//   it (an Up for the mouse, a Cancel on focus loss).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <set>

#include "platform/core/vec.h"

namespace engine {

// The window in points and its drawable in pixels.
struct WindowGeometry {
  int windowWidth = 1, windowHeight = 1;
  int drawableWidth = 1, drawableHeight = 1;

  // A mouse position (a pixel of the window, top-left origin) to the screen position of that
  // pixel's centre.
  Vec2 WindowToScreen(Vec2 window) const;
  // The inverse: the window position whose pixel centre is at the screen position.
  Vec2 ScreenToWindow(Vec2 screen) const;
  // A touch position (0..1 across the window, top-left origin) to screen pixels.
  Vec2 NormalizedToScreen(float x, float y) const;
};

class SdlPointerInput {
public:
  void SetGeometry(const WindowGeometry& g) { geometry_ = g; }
  const WindowGeometry& geometry() const { return geometry_; }

  // Feeds the event to engine::Input when it is pointer input (or ends held pointers on focus
  // loss and leave); returns whether it was one of those.
  bool Handle(const SDL_Event& event);
  // Ends every held pointer with a Cancel (focus lost, application paused).
  void CancelAll();
  // Forgets held pointers without queuing anything (a new scene, a new test).
  void Reset();

  bool mouseHeld() const { return mouseDown_; }
  size_t fingersHeld() const { return fingers_.size(); }

  // The mouse buttons held anywhere on the desktop; replaceable so that tests decide.
  std::function<uint32_t()> globalButtons = [] {
    return SDL_GetGlobalMouseState(nullptr, nullptr);
  };

private:
  void MouseReleasedElsewhere();
  static int64_t PointerId(SDL_FingerID finger);

  WindowGeometry geometry_;
  bool mouseDown_ = false;
  Vec2 lastMouse_{};
  std::set<SDL_FingerID> fingers_;
};

}  // namespace engine
