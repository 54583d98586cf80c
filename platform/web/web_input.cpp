#include "platform/web/web_input.h"

#include <emscripten/html5.h>

#include "platform/core/frame_demand.h"
#include "platform/core/input.h"

namespace engine {
namespace {
enum TouchKind { kStart, kMove, kEnd, kCancel };

// Touch identifiers are small integers that the page reuses; they stay clear of the mouse's id.
int64_t FingerId(long identifier) {
  return int64_t{identifier} + 1;
}

// Every event asks for a frame: that is how an idle loop hears of it (FrameDemand).
EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* user) {
  FrameDemand::Request();
  auto* input = static_cast<WebInput*>(user);
  if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) return input->MouseMove(e->targetX, e->targetY);
  return input->MouseButton(type == EMSCRIPTEN_EVENT_MOUSEDOWN, e->button, e->targetX, e->targetY);
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* user) {
  FrameDemand::Request();
  auto* input = static_cast<WebInput*>(user);
  const int kind = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? kStart
                   : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? kMove
                   : type == EMSCRIPTEN_EVENT_TOUCHEND  ? kEnd
                                                        : kCancel;
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    if (t.isChanged) input->Touch(kind, FingerId(t.identifier), t.targetX, t.targetY);
  }
  return EM_TRUE;  // consumed: no scrolling, no mouse events made from the touch
}

EM_BOOL OnBlur(int, const EmscriptenFocusEvent*, void* user) {
  FrameDemand::Request();
  static_cast<WebInput*>(user)->CancelAll();
  return EM_FALSE;
}
}  // namespace

Vec2 PageGeometry::CssToScreen(double x, double y) const {
  const double sx = pixelWidth / cssWidth, sy = pixelHeight / cssHeight;
  return {static_cast<float>(x * sx), static_cast<float>(pixelHeight - y * sy)};
}

Vec2 PageGeometry::ScreenToCss(Vec2 screen) const {
  const double sx = pixelWidth / cssWidth, sy = pixelHeight / cssHeight;
  return {static_cast<float>(screen.x / sx), static_cast<float>((pixelHeight - screen.y) / sy)};
}

void WebInput::Install(const char* canvas) {
  emscripten_set_mousedown_callback(canvas, this, EM_TRUE, OnMouse);
  // Moves and releases are heard on the whole page, so a drag that leaves the canvas ends.
  emscripten_set_mousemove_callback(canvas, this, EM_TRUE, OnMouse);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE, OnMouse);
  emscripten_set_touchstart_callback(canvas, this, EM_TRUE, OnTouch);
  emscripten_set_touchmove_callback(canvas, this, EM_TRUE, OnTouch);
  emscripten_set_touchend_callback(canvas, this, EM_TRUE, OnTouch);
  emscripten_set_touchcancel_callback(canvas, this, EM_TRUE, OnTouch);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnBlur);
}

bool WebInput::MouseButton(bool down, int button, double x, double y) {
  if (button != 0) return false;
  if (down == mouseDown_) return false;  // a release of a press made elsewhere on the page
  mouseDown_ = down;
  const Vec2 at = geometry_.CssToScreen(x, y);
  if (down)
    Input::QueueDown(Input::kMouse, at);
  else
    Input::QueueUp(Input::kMouse, at);
  return true;
}

bool WebInput::MouseMove(double x, double y) {
  Input::QueueMove(Input::kMouse, geometry_.CssToScreen(x, y));
  return false;
}

bool WebInput::Touch(int kind, int64_t id, double x, double y) {
  const Vec2 at = geometry_.CssToScreen(x, y);
  switch (kind) {
    case kStart:
      fingers_.insert(id);
      Input::QueueDown(id, at);
      break;
    case kMove:
      if (fingers_.count(id)) Input::QueueMove(id, at);
      break;
    case kEnd:
      if (fingers_.erase(id)) Input::QueueUp(id, at);
      break;
    default:
      // A cancelled touch never reaches its end: the primary is released where it is.
      if (fingers_.erase(id)) Input::QueueCancel();
      break;
  }
  return true;
}

void WebInput::CancelAll() {
  if (mouseDown_ || !fingers_.empty()) Input::QueueCancel();
  mouseDown_ = false;
  fingers_.clear();
}

}  // namespace engine
