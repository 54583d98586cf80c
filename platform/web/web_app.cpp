#include "platform/web/web_app.h"

#include <emscripten.h>

#include "platform/core/input.h"
#include "platform/core/scene.h"
#include "platform/gfx/render_pipeline.h"
#include "platform/gfx/render_target.h"
#include "platform/web/web_frame_stats.h"
#include "platform/web/web_platform.h"

namespace engine {
namespace {
constexpr float kFirstFrameSeconds = 1.f / 60;

void OneFrame(void* app) {
  static_cast<WebApp*>(app)->StepFrame();
}
}  // namespace

WebApp::WebApp(WebPlatform& platform, Scene& scene) : platform_(platform), scene_(scene) {
  renderHook_ = RenderPipeline::Install(scene_);
  platform_.SetPauseListener([this](bool paused) {
    scene_.SetApplicationPaused(paused);
    if (paused && persist_) persist_();
    // Hidden time is not frame time.
    lastFrameMs_ = -1;
  });
}

WebApp::~WebApp() {
  platform_.SetPauseListener({});
  scene_.RemoveHook(renderHook_);
}

void WebApp::Start() {
  // 0: at the display's own rate (requestAnimationFrame); false: return to the page now.
  emscripten_set_main_loop_arg(OneFrame, this, 0, false);
}

float WebApp::NextDelta() {
  const double now = emscripten_get_now();
  const float dt = lastFrameMs_ < 0 ? kFirstFrameSeconds : float((now - lastFrameMs_) / 1000.0);
  lastFrameMs_ = now;
  return dt;
}

void WebApp::StepFrame() {
  // A hidden page gets no animation frames, but a timer-driven fallback might still call.
  if (platform_.applicationPaused()) return;
  const double start = emscripten_get_now();
  platform_.RefreshGeometry();
  RenderTarget::SetActive(nullptr);
  platform_.ClearFrame(clearColor_);
  Input::BeginFrame();
  scene_.Frame(NextDelta());
  WebFrameStats::Record(start, emscripten_get_now());
}

}  // namespace engine
