// FrameDemand: whether the next frame may show something new when no input arrives. Whatever
// changes the picture over time asks for the next frame in each frame it runs: a running
// animation, a task waiting for time or frames, a delayed destruction, live particles, a
// scroll view still moving, a shader that animates with time, an ad waiting to load. The main
// loop draws no new frame while nothing asks and no event arrives, so an idle screen costs
// next to no power. Anything new that moves by itself must ask too, or it stands still
// until the next touch. Something that changes between frames (a browser's callback) asks
// too, and a loop that stopped waking by itself hears of it through the wake listener.
// Something that waits for a moment (a hint after a few quiet seconds) does not ask for every
// frame until then: it asks for a wake-up (RequestAt), and the loop idles until that time.
#pragma once

#include <optional>

namespace engine {

class FrameDemand {
public:
  static void Request() {
    requested_ = true;
    if (wake_) wake_();
  }
  // Asks for the next frame at once: work that ran between frames (a press's fill) changed
  // what the screen shows. The loop draws that frame without waiting for its pacing slot and
  // presents it as soon as it is drawn.
  static void RequestNow() {
    now_ = true;
    Request();
  }
  // Whether the next frame was asked for at once since the last call; the main loop calls it
  // after the work between frames.
  static bool TakeNow() {
    const bool r = now_;
    now_ = false;
    return r;
  }
  // Whether a frame was asked for since the last call; the main loop calls it after each frame.
  static bool Take() {
    const bool r = requested_;
    requested_ = false;
    return r;
  }
  // Asks for one frame once Time::realtimeSinceStartup reaches `at`, and none before it. Like
  // Request it holds for the frame it is made in: a wait asks again in each frame it still
  // waits, so a wake-up nobody asks for any more is dropped. Of several, the earliest counts.
  static void RequestAt(double at) {
    if (!wakeAt_ || at < *wakeAt_) wakeAt_ = at;
  }
  // The earliest wake-up asked for since the last call; the main loop calls it after each frame.
  static std::optional<double> TakeWake() {
    const std::optional<double> r = wakeAt_;
    wakeAt_.reset();
    return r;
  }
  // Called on every Request while set (nullptr: none); a loop that idles without waiting in
  // an event queue of its own sets it to resume.
  static void SetWakeListener(void (*wake)()) { wake_ = wake; }

private:
  static inline bool requested_ = false;
  static inline bool now_ = false;
  static inline void (*wake_)() = nullptr;
  static inline std::optional<double> wakeAt_;
};

// The rule every main loop idles by: after two frames in a row that handled no event and that
// nothing asked to follow, no frame is drawn until an event or a request arrives. Two, because
// an event's effect may show one frame later.
class IdleRule {
public:
  static constexpr int kQuietFramesToIdle = 2;

  // After each real-time frame, with the events that frame handled: whether the loop idles now.
  bool AfterFrame(int events) {
    const bool wanted = FrameDemand::Take();
    quietFrames_ = wanted || events > 0 ? 0 : quietFrames_ + 1;
    return quietFrames_ >= kQuietFramesToIdle;
  }
  // The loop woke from idling: the count starts again.
  void Wake() { quietFrames_ = 0; }

private:
  int quietFrames_ = 0;  // frames in a row without events or demand
};

}  // namespace engine
