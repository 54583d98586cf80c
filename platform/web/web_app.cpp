#include "platform/web/web_app.h"

#include <emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <optional>

#include "platform/core/input.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/gfx/render_pipeline.h"
#include "platform/gfx/render_target.h"
#include "platform/web/web_frame_stats.h"
#include "platform/web/web_platform.h"

namespace engine {
namespace {
constexpr float kFirstFrameSeconds = 1.f / 60;
WebApp* g_running = nullptr;  // the app whose loop the browser runs

void OneFrame(void* app) {
  static_cast<WebApp*>(app)->StepFrame();
}

void WakeRunning() {
  if (g_running) g_running->Wake();
}

// The wake-up an idle loop was asked for is due.
void OnWakeTimer(void* app) {
  auto* a = static_cast<WebApp*>(app);
  a->WakeTimerFired();
  a->Wake();
}

// A resize or zoom while idle: the next frame follows the canvas's new size.
EM_BOOL OnResize(int, const EmscriptenUiEvent*, void*) {
  FrameDemand::Request();
  return EM_FALSE;
}
}  // namespace

WebApp::WebApp(WebPlatform& platform, Scene& scene) : platform_(platform), scene_(scene) {
  renderHook_ = RenderPipeline::Install(scene_);
  platform_.SetPauseListener([this](bool paused) {
    scene_.SetApplicationPaused(paused);
    if (paused && persist_) persist_();
    // Hidden time is not frame time.
    lastFrameMs_ = -1;
    // Shown again: the page draws at least once, whatever it was doing before.
    if (!paused) FrameDemand::Request();
  });
}

WebApp::~WebApp() {
  if (wakeTimer_ != 0) emscripten_clear_timeout(wakeTimer_);
  if (g_running == this) {
    FrameDemand::SetWakeListener(nullptr);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
    g_running = nullptr;
  }
  platform_.SetPauseListener({});
  scene_.RemoveHook(renderHook_);
}

void WebApp::Start() {
  g_running = this;
  FrameDemand::SetWakeListener(WakeRunning);
  emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnResize);
  // 0: at the display's own rate (requestAnimationFrame); false: return to the page now.
  emscripten_set_main_loop_arg(OneFrame, this, 0, false);
}

void WebApp::WakeTimerFired() {
  wakeTimer_ = 0;
}

void WebApp::Wake() {
  if (!idle_) return;
  idle_ = false;
  if (wakeTimer_ != 0) emscripten_clear_timeout(wakeTimer_);
  wakeTimer_ = 0;
  idleRule_.Wake();
  // The wait is not frame time, but it is time a wake-up counts.
  Time::realtimeSinceStartup += (emscripten_get_now() - idleSinceMs_) / 1000.0;
  // Idle time is not frame time.
  lastFrameMs_ = -1;
  emscripten_resume_main_loop();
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
  // Input events ask for frames themselves (FrameDemand), so the rule counts none here. The
  // canvas keeps this frame while the browser is asked for no more.
  const std::optional<double> wake = FrameDemand::TakeWake();
  if (idleRule_.AfterFrame(0)) {
    idle_ = true;
    idleSinceMs_ = emscripten_get_now();
    emscripten_pause_main_loop();
    // A wake-up asked for resumes the loop by a timer of the page.
    if (wake)
      wakeTimer_ = emscripten_set_timeout(
          OnWakeTimer, std::max(0.0, (*wake - Time::realtimeSinceStartup) * 1000.0), this);
  }
}

}  // namespace engine

// For the page's own callbacks (a sound decoded or ended): the game may show something new.
extern "C" EMSCRIPTEN_KEEPALIVE void cb_request_frame() {
  engine::FrameDemand::Request();
}
