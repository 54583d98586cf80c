/*
 * Stateless scroll formulas for a single axis; what must last between frames, such as velocity, is
 * passed in and handed back to the caller.
 */
#include "platform/ui/scroll_physics.h"

#include <algorithm>
#include <cmath>

namespace engine::scroll {

float VelocityFromSamples(std::span<const Sample> samples, double window) {
  if (samples.size() < 2) return 0;
  const Sample& last = samples.back();
  // Walks back while the previous sample is still inside the window; 1e-9 absorbs rounding at its
  // edge. Times 0, 0.05 and 0.12 with a window of 0.1 stop at the second sample.
  size_t first = samples.size() - 1;
  while (first > 0 && last.time - samples[first - 1].time <= window + 1e-9) --first;
  const double dt = last.time - samples[first].time;
  if (first == samples.size() - 1 || dt <= 0) return 0;
  return static_cast<float>((last.position - samples[first].position) / dt);
}

float Decelerate(float velocity, float rate, float dt) {
  // The power makes the decay independent of frame length: at rate 0.135, a speed of 1000 is 135
  // after one second, however it is divided.
  const float v = velocity * std::pow(std::clamp(rate, 0.f, 1.f), dt);
  return std::fabs(v) < 1 ? 0 : v;
}

float RubberDelta(float overStretch, float viewSize) {
  if (viewSize <= 0) return 0;
  const float sign = overStretch < 0 ? -1.f : 1.f;
  // A stretch of 100 in a view of 100 shows as about 35.5.
  return (1 - 1 / (std::fabs(overStretch) * 0.55f / viewSize + 1)) * viewSize * sign;
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2 / smoothTime;
  const float x = omega * dt;
  // Approximates exp(-x) without calling it.
  const float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * e;
  float result = target + (change + temp) * e;
  // Never overshoot the target.
  if ((target - current > 0) == (result > target)) {
    result = target;
    velocity = dt > 0 ? (result - target) / dt : 0;
  }
  return result;
}

float BoundsOffset(float contentMin, float contentMax, float viewMin, float viewMax, float pivot) {
  const float excess = (viewMax - viewMin) - (contentMax - contentMin);
  // Content 0..50 in a view 0..100 with pivot 1 becomes -50..50, so the result is 50 and the
  // content rests against the upper end.
  if (excess > 0) {
    // Treat short content as if it were as long as the view, grown around its pivot.
    contentMin -= excess * pivot;
    contentMax += excess * (1 - pivot);
  }
  if (contentMin > viewMin) return viewMin - contentMin;
  if (contentMax < viewMax) return viewMax - contentMax;
  return 0;
}

}  // namespace engine::scroll
