/*
 * Arithmetic for scrolling and paging: speed from samples, slowing, stretch past an edge, easing
 * to a target and the choice of a page. The functions keep no state; SmoothDamp's velocity belongs
 * to the caller, who passes the updated value back at the next step.
 */
#include "platform/ui/scroll_physics.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::scroll {

float VelocityFromSamples(std::span<const Sample> samples, double window) {
  if (samples.size() < 2) return 0;
  const Sample& last = samples.back();
  // Samples run oldest to newest; this walks back to the oldest one within the window of the last.
  // If none but the last qualifies, the result is 0.
  size_t first = samples.size() - 1;
  while (first > 0 && last.time - samples[first - 1].time <= window + 1e-9) --first;
  const double dt = last.time - samples[first].time;
  if (first == samples.size() - 1 || dt <= 0) return 0;
  return static_cast<float>((last.position - samples[first].position) / dt);
}

float Decelerate(float velocity, float rate, float dt) {
  // The rate is the share of velocity left after one unit of dt: 200 at rate 0.25 for 0.5 becomes
  // 100. Speeds under 1 become 0, so the motion ends.
  const float v = velocity * std::pow(std::clamp(rate, 0.f, 1.f), dt);
  return std::fabs(v) < 1 ? 0 : v;
}

float RubberDelta(float overStretch, float viewSize) {
  if (viewSize <= 0) return 0;
  const float sign = overStretch < 0 ? -1.f : 1.f;
  // Grows ever more slowly towards viewSize: a stretch of 100 on a view of 100 gives about 35.5.
  return (1 - 1 / (std::fabs(overStretch) * 0.55f / viewSize + 1)) * viewSize * sign;
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2 / smoothTime;
  const float x = omega * dt;
  // Approximates exp(-x), the decay of a critically damped spring.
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
  if (excess > 0) {
    // Treat short content as if it were as long as the view, grown around its pivot.
    contentMin -= excess * pivot;
    contentMax += excess * (1 - pivot);
  }
  // The result is what to add to the content's position. View 0 to 100, content 0 to 40, pivot 1:
  // the content counts as -60 to 40, and the offset 60 brings its end to 100.
  if (contentMin > viewMin) return viewMin - contentMin;
  if (contentMax < viewMax) return viewMax - contentMax;
  return 0;
}

int NearestPage(std::span<const float> stops, float position) {
  int nearest = -1;
  float best = std::numeric_limits<float>::infinity();
  for (size_t i = 0; i < stops.size(); ++i) {
    const float distance = std::fabs(stops[i] - position);
    // Strictly nearer: of two at the same distance the lower index stays.
    if (distance < best) {
      best = distance;
      nearest = static_cast<int>(i);
    }
  }
  return nearest;
}

std::optional<int> FlickPage(const PageDrag& drag, const FlickRule& rule, int pageCount) {
  const bool quick = drag.seconds < rule.maxSeconds && drag.distance > rule.minDistance &&
                     drag.distance < rule.maxDistance;
  if ((!drag.fast && !quick) || pageCount == 0) return std::nullopt;
  int turned = 1;
  if (rule.pageSize > 0 && std::isfinite(drag.distance)) {
    // Capped so that the count stays an int whatever the distance.
    const float pages = std::min(drag.distance / rule.pageSize, 1e6f);
    const float whole = std::floor(pages);
    // With pageSize 100 and lean 0.3, a distance of 250 is 2.5 pages and turns 3, while 220 turns
    // 2; a shorter flick still turns one.
    turned = std::max(1, static_cast<int>(whole) + (pages - whole > rule.lean ? 1 : 0));
  }
  const int page = drag.page + (drag.direction < 0 ? -turned : turned);
  return pageCount == kUnboundedPages ? page : std::clamp(page, 0, std::max(pageCount, 1) - 1);
}

}  // namespace engine::scroll
