// Ease curves: a table of pure f(t) functions indexed by Ease, with names for configuration.
// Every curve maps 0 to 0 and 1 to 1; Back and Elastic overshoot in between. Widgets that need
// an eased progress (scroll inertia, snapping) call Evaluate directly.
#pragma once

#include <optional>
#include <string_view>

namespace engine {

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
  // Start -> end -> start -> end over the duration, smoothly (a cosine of three half waves):
  // the value flashes to the end, falls back and settles at the end.
  Flash,
  Count  // not a curve: the size of the table
};

// The ease an animation uses when none is given.
inline constexpr Ease kDefaultEase = Ease::OutQuad;
// Overshoot of the Back curves (about 10% past the end value).
inline constexpr float kBackOvershoot = 1.70158f;
// Half waves of the Flash curve; odd, so that it ends at the end value.
inline constexpr int kFlashHalfWaves = 3;

using EaseFunction = float (*)(float t);

// The curve's function; an out-of-range value gives the default ease's.
EaseFunction EaseFunctionOf(Ease ease);
// The curve at t, with t clamped to [0, 1] (NaN counts as 0).
float Evaluate(Ease ease, float t);

// "OutBack" and the like; matching ignores case. Unknown names give nothing.
std::optional<Ease> EaseFromName(std::string_view name);
// The same with a fallback for configuration values that may be missing or misspelt.
Ease EaseFromName(std::string_view name, Ease fallback);
// The curve's name as EaseFromName accepts it; "" for an out-of-range value.
std::string_view EaseName(Ease ease);

}  // namespace engine
