// The browser's main loop around one scene: the page calls one frame per display refresh
// (emscripten_set_main_loop), never a blocking loop. Each frame follows the page's size, clears
// the canvas, applies the input queue and runs the scene's frame; the browser shows it when the
// callback returns. While the page is hidden no frame runs, and pausing saves the settings.
//
// It idles as the desktop loop does (IdleRule): after two frames that nothing asked to follow,
// the loop stops asking the browser for animation frames, so a still page costs no CPU. Anything
// that asks for a frame (FrameDemand::Request) resumes it: the page's input events, a resize,
// the page shown again, a sound decoded or ended, or any other callback between frames. A
// wake-up the last frame asked for (FrameDemand::RequestAt) resumes it by a page timer.
//
// For tests and measurements the page can read frame facts (web_test_hooks.cpp): the time the
// first frame finished, how long the last frame took, and whether the loop idles.
#pragma once

#include <functional>

#include "platform/core/color.h"
#include "platform/core/frame_demand.h"

namespace engine {

class Scene;
class WebPlatform;

class WebApp {
public:
  WebApp(WebPlatform& platform, Scene& scene);
  ~WebApp();
  WebApp(const WebApp&) = delete;
  WebApp& operator=(const WebApp&) = delete;

  // Called when the page is hidden, so that settings reach lasting storage even when the
  // phone then ends the tab.
  void SetPersist(std::function<void()> persist) { persist_ = std::move(persist); }
  // Hands the loop to the browser and returns at once; the app must live as long as the page.
  void Start();

  void StepFrame();
  // Resumes an idle loop; nothing when it runs.
  void Wake();
  // The page's wake-up timer ran (it needs no clearing any more).
  void WakeTimerFired();
  bool idle() const { return idle_; }

private:
  float NextDelta();

  WebPlatform& platform_;
  Scene& scene_;
  std::function<void()> persist_;
  ColorF clearColor_{0.96f, 0.96f, 0.96f, 1};
  int renderHook_ = 0;
  double lastFrameMs_ = -1;  // page clock of the last frame, -1 before the first
  IdleRule idleRule_;
  bool idle_ = false;       // the browser is not asked for frames
  double idleSinceMs_ = 0;  // page clock when the loop went idle
  long wakeTimer_ = 0;      // the page timer of a wake-up asked for, 0: none
};

}  // namespace engine
