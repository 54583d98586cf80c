// The rocket's heading: the direction of its last hop, measured once per frame after the
// frame's tasks have moved it.
#include "fireworks/rocket_heading.h"

#include <cmath>
#include <numbers>

#include "platform/core/scene_object.h"

void RocketHeading::OnEnable() {
  last_ = object().position();
}

void RocketHeading::LateUpdate() {
  const engine::Vec3 now = object().position();
  const engine::Vec2 step = (now - last_).xy();
  // Hops shorter than this carry no reliable direction (repeated points of a tap).
  if (step.Length() < 1e-4f) return;
  last_ = now;
  const float degrees = std::atan2(step.y, step.x) * 180 / std::numbers::pi_v<float>;
  object().SetLocalEulerAngles({0, 0, degrees - 90});
}
