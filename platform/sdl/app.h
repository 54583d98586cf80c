// The main loop: one App drives one scene on the SDL platform. Each frame it presents the
// previous frame, handles events (input, pause, quit), clears the screen, applies the input
// queue and runs the scene's frame. Presenting lazily keeps the last frame readable until the
// next one starts, so screenshots read exactly what was drawn.
//
// The App installs the render pipeline (cameras, then overlays such as the UI) on the scene's
// render phase; scene builders do not. Input::BeginFrame runs just before Scene::Frame, so every
// Input-phase hook (the UI toolkit's pointer handling) already sees this frame's pointer state,
// whatever order hooks were added in.
//
// Real-time runs are paced to the display's refresh rate by sleeping (FramePacer; a late frame
// is presented at once, with no sleep after it), and go idle when two frames in a row received
// no event and nothing asked for another (FrameDemand): the last frame stays on screen and the
// loop sleeps until an event arrives or the wake-up the last frame asked for is due
// (FrameDemand::RequestAt); idle time is not frame time, though Time::realtimeSinceStartup
// counts it. Fixed-frame-time runs (tests, scripts, --fixed-dt) run as fast as they can. A
// real-time frame is flushed to the GPU before the work it deferred (Scene::AfterFrame) and
// the pacing sleep. That work runs between frames, once the frame that deferred it is
// presented: in real time before the pacing sleep, otherwise before the next frame's events.
// Work that asks for the next frame at once (FrameDemand::RequestNow) skips the sleep, and that
// frame is presented as soon as it is drawn.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>

#include "platform/core/color.h"
#include "platform/core/frame_demand.h"
#include "platform/core/frame_pacer.h"
#include "platform/tools/script.h"

namespace engine {

class Scene;
class SdlPlatform;

class App : public ScriptHost {
public:
  // fixedDt: seconds per frame; without it frames take real time (the scene clamps hitches).
  App(SdlPlatform& platform, Scene& scene, std::optional<float> fixedDt);
  ~App() override;
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // Called when the application quits or goes to the background, so that settings reach the
  // disk even when a phone ends the process afterwards.
  void SetPersist(std::function<void()> persist) { persist_ = std::move(persist); }
  void SetClearColor(ColorF color) { clearColor_ = color; }

  // Plays the script (if any), then runs until the window closes (or, with exitAfterScript,
  // until the script ends). Returns the exit status: 0, or 1 when the script failed.
  int Run(const Script* script, bool exitAfterScript, const std::filesystem::path& screenshotDir);

  // ScriptHost: one frame, pointer events, screenshots.
  Scene& scene() override { return scene_; }
  void StepFrame() override;
  void QueuePointer(PointerAction action, Vec2 window) override;
  void QueueBackKey() override;
  Vec2 ScreenToWindow(Vec2 screen) const override;
  std::string WriteScreenshot(const std::filesystem::path& file) override;
  bool closing() const override;

  SdlPlatform& platform() { return platform_; }

  // Whether the loop is waiting for an event because nothing on screen moves (tests).
  bool idle() const { return idle_; }
  // One turn of the real-time loop: a frame (or an idle wait), then pacing or idling.
  void RunOnce();

private:
  float NextDelta();
  void AfterRealTimeFrame();
  // While idle: seconds since the loop went idle, and how long the next wait for events may be.
  double IdleSeconds() const;
  int IdleWaitMs() const;

  SdlPlatform& platform_;
  Scene& scene_;
  std::optional<float> fixedDt_;
  std::function<void()> persist_;
  ColorF clearColor_{0.96f, 0.96f, 0.96f, 1};
  int renderHook_ = 0;
  bool framePending_ = false;  // drawn but not presented yet
  int frameEvents_ = 0;        // events handled at the start of the last frame
  bool idle_ = false;
  std::optional<double> wakeAt_;  // the wake-up an idle loop waits for, on the realtime clock
  std::chrono::steady_clock::time_point idleSince_;
  IdleRule idleRule_;
  bool presentNow_ = false;  // the frame being drawn was asked for at once
  FramePacer pacer_;
  std::optional<std::chrono::steady_clock::time_point> lastFrame_;
};

}  // namespace engine
