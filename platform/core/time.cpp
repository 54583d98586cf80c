/*
 * Defines the frame clock's static storage and starting values; Reset restores all of them except
 * maximumDeltaTime, which keeps whatever was last set.
 */
#include "platform/core/time.h"

namespace engine {

float Time::deltaTime = 0;
float Time::unscaledDeltaTime = 0;
double Time::time = 0;
double Time::unscaledTime = 0;
double Time::realtimeSinceStartup = 0;
float Time::timeScale = 1;
int64_t Time::frameCount = 0;
float Time::maximumDeltaTime = 1.f / 3.f;

void Time::Reset() {
  deltaTime = unscaledDeltaTime = 0;
  time = unscaledTime = realtimeSinceStartup = 0;
  timeScale = 1;
  frameCount = 0;
}

}  // namespace engine
