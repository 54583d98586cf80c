#include "platform/sdl/app.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "platform/core/frame_demand.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/gfx/graphics.h"
#include "platform/gfx/render_pipeline.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/store/png_codec.h"

namespace engine {

namespace {
constexpr float kFirstFrameSeconds = 1.f / 60;
constexpr int kPausedWaitMs = 100;
constexpr int kIdleWaitMs = 250;  // an idle loop still looks at quit and pause this often
}  // namespace

App::App(SdlPlatform& platform, Scene& scene, std::optional<float> fixedDt)
    : platform_(platform), scene_(scene), fixedDt_(fixedDt) {
  renderHook_ = RenderPipeline::Install(scene_);
  platform_.SetPauseListener([this](bool paused) {
    scene_.SetApplicationPaused(paused);
    if (paused && persist_) persist_();
    // Paused time is not frame time.
    lastFrame_.reset();
    pacer_.Restart();
  });
}

App::~App() {
  platform_.SetPauseListener({});
  scene_.RemoveHook(renderHook_);
}

float App::NextDelta() {
  if (fixedDt_) return *fixedDt_;
  const auto now = std::chrono::steady_clock::now();
  const float dt =
      lastFrame_ ? std::chrono::duration<float>(now - *lastFrame_).count() : kFirstFrameSeconds;
  lastFrame_ = now;
  return dt;
}

void App::StepFrame() {
  if (framePending_) platform_.Present();
  framePending_ = false;
  // What the last frame deferred, once it is on its way to the display.
  scene_.RunAfterFrameWork();
  frameEvents_ = platform_.PumpEvents();
  // Rendering starts each frame on the screen, cleared.
  RenderTarget::SetActive(nullptr);
  platform_.ClearFrame(clearColor_);
  Input::BeginFrame();
  scene_.Frame(NextDelta());
  framePending_ = true;
}

void App::QueuePointer(PointerAction action, Vec2 window) {
  platform_.PushMouse(action, window);
}

void App::QueueBackKey() {
  platform_.PushBackKey();
}

Vec2 App::ScreenToWindow(Vec2 screen) const {
  return platform_.geometry().ScreenToWindow(screen);
}

std::string App::WriteScreenshot(const std::filesystem::path& file) {
  if (!framePending_) return "no frame has been drawn yet";
  const std::vector<uint8_t> png = EncodePng(Graphics::ReadScreen());
  if (png.empty()) return "the frame could not be read or encoded";
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
  out.close();
  if (!out) return "cannot write '" + file.string() + "'";
  return {};
}

void App::RunOnce() {
  if (platform_.applicationPaused()) {
    // Nothing is drawn in the background; wait for the application to come back.
    platform_.WaitEvents(kPausedWaitMs);
    idle_ = false;
    return;
  }
  if (idle_) {
    // Nothing on screen moves: the last frame stays until an event arrives or the wake-up
    // asked for is due.
    const int events = platform_.WaitEvents(IdleWaitMs());
    const double idled = IdleSeconds();
    if (events == 0 && !(wakeAt_ && Time::realtimeSinceStartup + idled >= *wakeAt_)) return;
    idle_ = false;
    wakeAt_.reset();
    idleRule_.Wake();
    // The wait is not frame time, but it is time a wake-up counts.
    Time::realtimeSinceStartup += idled;
    lastFrame_.reset();
    pacer_.Restart();
  }
  StepFrame();
  if (fixedDt_) {
    FrameDemand::Take();
    FrameDemand::TakeNow();
    FrameDemand::TakeWake();
    return;
  }
  AfterRealTimeFrame();
}

double App::IdleSeconds() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - idleSince_).count();
}

int App::IdleWaitMs() const {
  if (!wakeAt_) return kIdleWaitMs;
  const double left = *wakeAt_ - Time::realtimeSinceStartup - IdleSeconds();
  // At least a millisecond, so a wait that is due still looks at the queue once.
  return static_cast<int>(std::clamp(std::ceil(left * 1000), 1.0, double(kIdleWaitMs)));
}

void App::AfterRealTimeFrame() {
  // The frame goes to the GPU now, so that it is drawn while the CPU runs the deferred work
  // and sleeps, rather than when it is presented.
  platform_.Flush();
  // Deferred work runs in the time the pacing would sleep, once the frame that deferred it is
  // shown: that frame is not delayed by the work, and the work's result shows in the next one.
  // A frame asked for at once is shown as soon as it is drawn.
  if ((presentNow_ || scene_.hasAfterFrameWork()) && framePending_) {
    platform_.Present();
    framePending_ = false;
  }
  presentNow_ = false;
  scene_.RunAfterFrameWork();
  const bool now = FrameDemand::TakeNow();
  const std::optional<double> wake = FrameDemand::TakeWake();
  if (idleRule_.AfterFrame(frameEvents_)) {
    // Shown now: an idle loop presents nothing more.
    if (framePending_) platform_.Present();
    framePending_ = false;
    idle_ = true;
    wakeAt_ = wake;
    idleSince_ = std::chrono::steady_clock::now();
    return;
  }
  if (now) {
    // No sleep: the next frame is drawn now and shown when drawn; the cadence starts there.
    presentNow_ = true;
    pacer_.Restart();
    return;
  }
  // Presented by the next turn's StepFrame: at its slot, or at once when it is late.
  pacer_.WaitForSlot();
}

bool App::closing() const {
  return platform_.quitRequested();
}

int App::Run(const Script* script, bool exitAfterScript,
             const std::filesystem::path& screenshotDir) {
  int status = 0;
  if (script) {
    ScriptPlayer player(*this, screenshotDir);
    const ScriptResult result = player.Run(*script);
    if (!result.ok) {
      Log(result.message);
      status = 1;
    }
    if (!result.ok || exitAfterScript) platform_.RequestQuit();
  }
  pacer_.SetRefreshRate(platform_.refreshRate());
  while (!platform_.quitRequested()) RunOnce();
  if (framePending_) platform_.Present();
  framePending_ = false;
  // The scene hears of the quit while it is still whole (the painter stores its picture),
  // then the settings reach the disk.
  scene_.NotifyApplicationQuit();
  if (persist_) persist_();
  return status;
}

}  // namespace engine
