/*
 * Ties the page's WebGL 2 canvas to input, Screen and pause handling. Create makes the context
 * first, then hooks up the events and takes a first measurement. After that, WebApp's frame calls
 * RefreshGeometry before ClearFrame, whose viewport comes from the stored geometry. Visibility
 * events go through SetApplicationPaused to the pause listener.
 */
#include "platform/web/web_platform.h"

#include <GLES3/gl3.h>
#include <emscripten/html5.h>

#include <cmath>

#include "platform/core/screen.h"
#include "platform/gfx/graphics.h"

namespace engine {
namespace {
constexpr float kCssDpi = 96;
WebPlatform* g_current = nullptr;  // a CSS pixel is 1/96 inch at a ratio of 1

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
  static_cast<WebPlatform*>(user)->SetApplicationPaused(e->hidden != 0);
  return EM_FALSE;
}
}  // namespace

std::unique_ptr<WebPlatform> WebPlatform::Create(std::string& error) {
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  attributes.alpha = EM_FALSE;
  attributes.depth = EM_FALSE;  // 2D only, as the desktop window
  attributes.stencil = EM_FALSE;
  attributes.antialias = EM_FALSE;
  attributes.premultipliedAlpha = EM_FALSE;
  attributes.preserveDrawingBuffer = EM_FALSE;
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
      emscripten_webgl_create_context(kCanvas, &attributes);
  if (context <= 0) {
    error = "this browser has no WebGL 2";
    return nullptr;
  }
  emscripten_webgl_make_context_current(context);
  std::unique_ptr<WebPlatform> p(new WebPlatform);
  p->context_ = static_cast<int>(context);
  p->input_.Install(kCanvas);
  emscripten_set_visibilitychange_callback(p.get(), EM_FALSE, OnVisibility);
  p->RefreshGeometry();
  g_current = p.get();
  return p;
}

WebPlatform* WebPlatform::current() {
  return g_current;
}

WebPlatform::~WebPlatform() {
  if (g_current == this) g_current = nullptr;
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, nullptr);
  if (context_ > 0) emscripten_webgl_destroy_context(context_);
}

// The state is stored and held pointers are cancelled before the listener runs; a repeated value
// notifies nobody.
void WebPlatform::SetApplicationPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  if (paused) input_.CancelAll();
  if (pauseListener_) pauseListener_(paused);
}

void WebPlatform::RefreshGeometry() {
  PageGeometry g;
  // A failed or empty measurement keeps the previous geometry, so PageGeometry's divisions by the
  // CSS size never meet zero.
  if (emscripten_get_element_css_size(kCanvas, &g.cssWidth, &g.cssHeight) !=
          EMSCRIPTEN_RESULT_SUCCESS ||
      g.cssWidth <= 0 || g.cssHeight <= 0)
    return;
  // For example, 360 x 640 CSS pixels at a ratio of 2.625 give 945 x 1680 device pixels and 252
  // dpi.
  const double ratio = emscripten_get_device_pixel_ratio();
  g.pixelWidth = std::max(1, static_cast<int>(std::lround(g.cssWidth * ratio)));
  g.pixelHeight = std::max(1, static_cast<int>(std::lround(g.cssHeight * ratio)));
  const PageGeometry& old = input_.geometry();
  // Setting a canvas's size wipes it even when the numbers are equal, so this waits for a real
  // change; old refers to the stored geometry, hence the comparison before SetGeometry.
  if (g.pixelWidth != old.pixelWidth || g.pixelHeight != old.pixelHeight)
    emscripten_set_canvas_element_size(kCanvas, g.pixelWidth, g.pixelHeight);
  input_.SetGeometry(g);
  Screen::width = g.pixelWidth;
  Screen::height = g.pixelHeight;
  Screen::dpi = static_cast<float>(kCssDpi * ratio);
}

void WebPlatform::ClearFrame(ColorF c) {
  glBindFramebuffer(GL_FRAMEBUFFER, Graphics::screenFramebuffer());
  glViewport(0, 0, geometry().pixelWidth, geometry().pixelHeight);
  // glClear obeys the scissor box and the colour mask, so both are reset in case earlier drawing
  // left them narrowed.
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(c.r, c.g, c.b, c.a);
  glClear(GL_COLOR_BUFFER_BIT);
}

}  // namespace engine
