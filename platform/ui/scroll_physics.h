// The motion of a scroll view as small pure functions, one axis at a time, so that each can be
// tested without input: velocity from recent drag samples, deceleration after release, the
// rubber band of elastic ends, the spring that pulls an elastic end back, and the page a paged
// view settles on or a flick turns to.
#pragma once

#include <limits>
#include <optional>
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

// Index of the stop nearest to position. Stops are the content positions at which each page
// rests, in any order (an endless strip moves its stops as it recycles pages). Of two stops
// equally near the lower index wins; -1 without stops.
int NearestPage(std::span<const float> stops, float position);

// A drag of a paged view at release.
struct PageDrag {
  int page = 0;        // the page the drag started from
  int direction = 1;   // +1 toward later pages, -1 toward earlier ones
  float distance = 0;  // how far the content moved from that page, in content units (>= 0)
  float seconds = 0;   // how long the drag lasted
  bool fast = false;   // the view saw a frame faster than its own speed limit
};

// What makes a drag a flick, and how far a flick goes. A fast drag is a flick whatever its
// length and time; any other drag is one when it is quick and moved the content further than
// minDistance but less far than maxDistance (limits are exclusive).
struct FlickRule {
  float pageSize = 1;  // content units per page
  float maxSeconds = std::numeric_limits<float>::infinity();
  float minDistance = 0;
  float maxDistance = std::numeric_limits<float>::infinity();
  // A flick turns one page, and one more for each whole page travelled; the part of a page
  // beyond those turns one more when it is more than this fraction of a page.
  float lean = 0.5f;
};

// A page count for FlickPage that leaves the page unbounded, for a view that keeps its page in
// range itself or wraps (the page may then be negative).
inline constexpr int kUnboundedPages = -1;

// The page a flick lands on, kept within [0, pageCount - 1]; none when the drag is no flick (the
// view settles instead: on NearestPage, or back on the page it started from) or there is no page.
std::optional<int> FlickPage(const PageDrag& drag, const FlickRule& rule, int pageCount);

}  // namespace engine::scroll
