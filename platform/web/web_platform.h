// The page's canvas with its WebGL 2 context, its size and density, and its visibility.
//
// Implemented:
// - a WebGL 2 context (OpenGL ES 3.0) on the canvas: no alpha, depth, stencil or antialiasing,
//   as the SDL window's; engine::Screen follows the canvas in device pixels (its CSS size times
//   the device pixel ratio) and reports 96 dots per CSS inch times that ratio;
// - page resized or zoomed: the canvas and the screen follow at the next frame;
// - the page hidden (another tab, the phone's home screen) pauses, shown again resumes; one
//   notification per change; held pointers end with a Cancel;
// - no frame fence: the browser presents when the frame callback returns, and WebGL 2 refuses
//   the long glClientWaitSync waits the desktop backend uses.
// Limits: one canvas; nothing quits (a page is closed, not ended).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/core/color.h"
#include "platform/web/web_input.h"

namespace engine {

class WebPlatform {
public:
  static constexpr const char* kCanvas = "#canvas";

  // Makes the context current; nullptr with a message in error when the page has no WebGL 2.
  static std::unique_ptr<WebPlatform> Create(std::string& error);
  ~WebPlatform();
  // The platform alive now (there is one per page), or nullptr.
  static WebPlatform* current();
  WebPlatform(const WebPlatform&) = delete;
  WebPlatform& operator=(const WebPlatform&) = delete;

  bool applicationPaused() const { return paused_; }
  void SetPauseListener(std::function<void(bool paused)> listener) { pauseListener_ = listener; }
  void SetApplicationPaused(bool paused);

  // Follows the page's size when it changed; called at the start of each frame.
  void RefreshGeometry();
  // Binds and clears the default framebuffer over the whole canvas.
  void ClearFrame(ColorF color);

  const PageGeometry& geometry() const { return input_.geometry(); }

private:
  WebPlatform() = default;

  int context_ = 0;  // EMSCRIPTEN_WEBGL_CONTEXT_HANDLE
  WebInput input_;
  bool paused_ = false;
  std::function<void(bool)> pauseListener_;
};

}  // namespace engine
