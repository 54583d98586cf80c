// Turns the page's mouse and touch events on the canvas into engine::Input events, in screen
// pixels with the origin at the bottom-left.
//
// Implemented (as the SDL backend):
// - mouse, first button only (pointer id Input::kMouse); moves without a button update the
//   position; a release anywhere on the page ends a press made on the canvas;
// - touch, every finger by its identifier (Input decides which one is primary); touch events
//   are consumed (preventDefault), so the browser neither scrolls nor sends its mouse copies of
//   them, and nothing is fed twice;
// - high-density screens: event positions are CSS pixels, the screen is the canvas in pixels;
// - a held pointer always ends: touchcancel and the page losing focus end it with a Cancel.
// Limits: no pen pressure; the mouse wheel and keys are not used.
#pragma once

#include <cstdint>
#include <set>

#include "platform/core/vec.h"

namespace engine {

// The canvas in CSS pixels and in device pixels.
struct PageGeometry {
  double cssWidth = 1, cssHeight = 1;
  int pixelWidth = 1, pixelHeight = 1;

  // A CSS position on the canvas (top-left origin) to the screen position of that pixel.
  Vec2 CssToScreen(double x, double y) const;
  // The inverse, for tests that tap an object they found on screen.
  Vec2 ScreenToCss(Vec2 screen) const;
};

class WebInput {
public:
  // Registers the page's callbacks on the canvas (and the window, for releases and focus).
  void Install(const char* canvasSelector);
  void SetGeometry(const PageGeometry& g) { geometry_ = g; }
  const PageGeometry& geometry() const { return geometry_; }
  // Ends every held pointer with a Cancel (the page hidden, focus lost).
  void CancelAll();

  // Called from the page's event callbacks.
  bool MouseButton(bool down, int button, double x, double y);
  bool MouseMove(double x, double y);
  bool Touch(int kind, int64_t id, double x, double y);

private:
  PageGeometry geometry_;
  bool mouseDown_ = false;
  std::set<int64_t> fingers_;
};

}  // namespace engine
