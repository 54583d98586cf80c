// Frame time, as the scene's frame loop advances it. Scaled time follows timeScale; unscaled
// time is wall-clock (or the fixed frame time in tests), both clamped per frame.
#pragma once

#include <cstdint>

namespace engine {

struct Time {
  static float deltaTime;          // scaled seconds of this frame
  static float unscaledDeltaTime;  // seconds of this frame, ignoring timeScale
  static double time;              // scaled seconds since the scene started
  static double unscaledTime;      // unscaled seconds since the scene started
  // Unscaled seconds since the scene started with the main loop's idle waits added: the clock
  // a wake-up is set on (FrameDemand::RequestAt). Runs that never idle (a fixed frame time)
  // keep it equal to unscaledTime.
  static double realtimeSinceStartup;
  static float timeScale;         // 1 by default
  static int64_t frameCount;      // frames begun so far; the first frame is 1
  static float maximumDeltaTime;  // clamp of a real-time frame (a hitch never jumps further)

  // Resets the clock (a new scene, a new test).
  static void Reset();
};

}  // namespace engine
