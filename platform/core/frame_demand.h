// FrameDemand: whether the next frame may show something new when no input arrives. Whatever
// changes the picture over time asks for the next frame in each frame it runs: a running
// animation, a task waiting for time or frames, a delayed destruction, live particles, a
// scroll view still moving, a shader that animates with time, an ad waiting to load. The main
// loop draws no new frame while nothing asks and no event arrives, so an idle screen costs
// next to no power. Anything new that moves by itself must ask too, or it stands still
// until the next touch.
#pragma once

namespace engine {

class FrameDemand {
public:
  static void Request() { requested_ = true; }
  // Asks for the next frame at once: work that ran between frames (a press's fill) changed
  // what the screen shows. The loop draws that frame without waiting for its pacing slot and
  // presents it as soon as it is drawn.
  static void RequestNow() { requested_ = now_ = true; }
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

private:
  static inline bool requested_ = false;
  static inline bool now_ = false;
};

}  // namespace engine
