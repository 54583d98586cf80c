// The motion of a scroll view as small pure functions, one axis at a time, so that each can be
// tested without input: velocity from recent drag samples, deceleration after release, the
// rubber band of elastic ends and the spring that pulls an elastic end back.
#pragma once

#include <span>

namespace engine::scroll {

struct Sample {
  double time;     // seconds
  float position;  // content position along the axis
};

// Velocity (units per second) over the samples no older than window seconds before the last
// one; 0 with fewer than two such samples or no time between them.
float VelocityFromSamples(std::span<const Sample> samples, double window = 0.1);

// Velocity after dt seconds of inertia: rate is the fraction kept per second (0..1). Speeds
// below one unit per second stop.
float Decelerate(float velocity, float rate, float dt);

// How far content dragged overStretch units past its end is shown beyond it, for a view of
// viewSize units: less and less as it is pulled further (never more than viewSize).
float RubberDelta(float overStretch, float viewSize);

// Critically damped spring from current toward target, reaching it in about smoothTime
// seconds; velocity carries the motion between calls.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt);

// Distance content must move so that [contentMin, contentMax] covers [viewMin, viewMax] again
// (content shorter than the view is kept at the view's side given by pivot, 0..1); 0 when it
// already does.
float BoundsOffset(float contentMin, float contentMax, float viewMin, float viewMax, float pivot);

}  // namespace engine::scroll
