// The ease table. Formulas are the usual polynomial, trigonometric and exponential curves;
// each In curve accelerates from rest, Out is its mirror, InOut joins the two at t = 0.5.
#include "platform/anim/ease.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>

namespace engine {
namespace {
constexpr float kPi = std::numbers::pi_v<float>;

float Linear(float t) {
  return t;
}

float InSine(float t) {
  return 1 - std::cos(t * kPi / 2);
}
float OutSine(float t) {
  return std::sin(t * kPi / 2);
}
float InOutSine(float t) {
  return -(std::cos(kPi * t) - 1) / 2;
}

// Power curves of degree n.
template <int N>
float InPow(float t) {
  return std::pow(t, float(N));
}
// InPow turned about the centre: OutPow<2> at 0.5 gives 1 - 0.25 = 0.75, where InPow<2> gives
// 0.25.
template <int N>
float OutPow(float t) {
  return 1 - std::pow(1 - t, float(N));
}
template <int N>
float InOutPow(float t) {
  // The factor 2^(N-1) makes the first half end at 0.5, where the second begins. For N = 2, t =
  // 0.25 gives 2 * 0.0625 = 0.125 and t = 0.75 gives 0.875.
  return t < 0.5f ? std::pow(2.f, float(N - 1)) * std::pow(t, float(N))
                  : 1 - std::pow(-2 * t + 2, float(N)) / 2;
}

// Expo never quite reaches its ends by formula; the ends are pinned.
float InExpo(float t) {
  // Unpinned, t = 0 would give 2^-10, about 0.001, and the value would jump at the start.
  return t <= 0 ? 0 : std::pow(2.f, 10 * t - 10);
}
float OutExpo(float t) {
  return t >= 1 ? 1 : 1 - std::pow(2.f, -10 * t);
}
float InOutExpo(float t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  return t < 0.5f ? std::pow(2.f, 20 * t - 10) / 2 : (2 - std::pow(2.f, -20 * t + 10)) / 2;
}

// The circular curves need t within 0 to 1, or the root is taken of a negative number and gives
// NaN. Evaluate clamps t; a caller using the function from EaseFunctionOf must do so itself.
float InCirc(float t) {
  return 1 - std::sqrt(1 - t * t);
}
float OutCirc(float t) {
  return std::sqrt(1 - (t - 1) * (t - 1));
}
float InOutCirc(float t) {
  return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                  : (std::sqrt(1 - (-2 * t + 2) * (-2 * t + 2)) + 1) / 2;
}

float InBack(float t) {
  constexpr float c1 = kBackOvershoot, c3 = c1 + 1;
  // The squared term outweighs the cubed one while t is below c1 / c3, so the curve first dips
  // under 0 before it rises to c3 - c1 = 1.
  return c3 * t * t * t - c1 * t * t;
}
float OutBack(float t) {
  constexpr float c1 = kBackOvershoot, c3 = c1 + 1;
  const float u = t - 1;
  return 1 + c3 * u * u * u + c1 * u * u;
}
float InOutBack(float t) {
  constexpr float c2 = kBackOvershoot * 1.525f;
  if (t < 0.5f) return (2 * t) * (2 * t) * ((c2 + 1) * 2 * t - c2) / 2;
  const float u = 2 * t - 2;
  return (u * u * ((c2 + 1) * u + c2) + 2) / 2;
}

// A sine wave that completes a cycle every 0.3 of t under a growing exponential. The phase shift
// of 10.75 puts the sine at -1 when t = 1, so the formula meets the pinned end.
float InElastic(float t) {
  constexpr float c4 = 2 * kPi / 3;
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  return -std::pow(2.f, 10 * t - 10) * std::sin((10 * t - 10.75f) * c4);
}
float OutElastic(float t) {
  constexpr float c4 = 2 * kPi / 3;
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  return std::pow(2.f, -10 * t) * std::sin((10 * t - 0.75f) * c4) + 1;
}
float InOutElastic(float t) {
  constexpr float c5 = 2 * kPi / 4.5f;
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  // At t = 0.5 the power is 1 and the sine -1, so both branches give 0.5 and the halves join.
  return t < 0.5f ? -(std::pow(2.f, 20 * t - 10) * std::sin((20 * t - 11.125f) * c5)) / 2
                  : std::pow(2.f, -20 * t + 10) * std::sin((20 * t - 11.125f) * c5) / 2 + 1;
}

// Four parabolic arcs of decreasing height; the last lands exactly on 1.
float OutBounce(float t) {
  // The arcs meet at a value of 1 where t is 1, 2 and 2.5 divided by d1. Each later branch moves t
  // to the centre of its arc and adds the arc's lowest value: t = 0.5 becomes about -0.045, giving
  // 0.0156 + 0.75, about 0.766.
  constexpr float n1 = 7.5625f, d1 = 2.75f;
  if (t >= 1) return 1;
  if (t < 1 / d1) return n1 * t * t;
  if (t < 2 / d1) {
    t -= 1.5f / d1;
    return n1 * t * t + 0.75f;
  }
  if (t < 2.5f / d1) {
    t -= 2.25f / d1;
    return n1 * t * t + 0.9375f;
  }
  t -= 2.625f / d1;
  return n1 * t * t + 0.984375f;
}
float InBounce(float t) {
  return 1 - OutBounce(1 - t);
}
float InOutBounce(float t) {
  return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
}

float Flash(float t) {
  // Pinned because with an even number of half waves the cosine would bring the value back to 0 at
  // the end.
  if (t >= 1) return 1;
  return (1 - std::cos(kFlashHalfWaves * kPi * t)) / 2;
}

struct Entry {
  std::string_view name;
  EaseFunction fn;
};

// Indexed by Ease; the order must follow the enumeration.
constexpr Entry kTable[] = {
    {"Linear", Linear},           {"InSine", InSine},
    {"OutSine", OutSine},         {"InOutSine", InOutSine},
    {"InQuad", InPow<2>},         {"OutQuad", OutPow<2>},
    {"InOutQuad", InOutPow<2>},   {"InCubic", InPow<3>},
    {"OutCubic", OutPow<3>},      {"InOutCubic", InOutPow<3>},
    {"InQuart", InPow<4>},        {"OutQuart", OutPow<4>},
    {"InOutQuart", InOutPow<4>},  {"InQuint", InPow<5>},
    {"OutQuint", OutPow<5>},      {"InOutQuint", InOutPow<5>},
    {"InExpo", InExpo},           {"OutExpo", OutExpo},
    {"InOutExpo", InOutExpo},     {"InCirc", InCirc},
    {"OutCirc", OutCirc},         {"InOutCirc", InOutCirc},
    {"InBack", InBack},           {"OutBack", OutBack},
    {"InOutBack", InOutBack},     {"InElastic", InElastic},
    {"OutElastic", OutElastic},   {"InOutElastic", InOutElastic},
    {"InBounce", InBounce},       {"OutBounce", OutBounce},
    {"InOutBounce", InOutBounce}, {"Flash", Flash},
};
// Catches a missing or extra row only. Two swapped rows would still compile and give eases the
// wrong curve and name.
static_assert(std::size(kTable) == static_cast<size_t>(Ease::Count));

bool ValidEase(Ease e) {
  const auto i = static_cast<int>(e);
  return i >= 0 && i < static_cast<int>(Ease::Count);
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  // The size test comes first because std::equal reads as many characters from b as a has. The
  // casts are needed since tolower is undefined for negative char values.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}
}  // namespace

EaseFunction EaseFunctionOf(Ease ease) {
  // An ease outside the enumeration gets the default curve here, whereas EaseName answers it with
  // an empty name.
  return kTable[static_cast<size_t>(ValidEase(ease) ? ease : kDefaultEase)].fn;
}

float Evaluate(Ease ease, float t) {
  // The comparison form also sends NaN to 0.
  if (!(t > 0)) t = 0;
  if (t > 1) t = 1;
  // Only the input is clamped. The Back and Elastic curves can still return values below 0 or
  // above 1, so setters must cope with overshoot.
  return EaseFunctionOf(ease)(t);
}

// The row number doubles as the enumerator, which again relies on the table order. Case is ignored
// but the whole name must match: "outquad" finds OutQuad, "quad" finds nothing.
std::optional<Ease> EaseFromName(std::string_view name) {
  for (size_t i = 0; i < std::size(kTable); ++i)
    if (EqualsIgnoringCase(kTable[i].name, name)) return static_cast<Ease>(i);
  return std::nullopt;
}

Ease EaseFromName(std::string_view name, Ease fallback) {
  return EaseFromName(name).value_or(fallback);
}

std::string_view EaseName(Ease ease) {
  return ValidEase(ease) ? kTable[static_cast<size_t>(ease)].name : std::string_view{};
}

}  // namespace engine
