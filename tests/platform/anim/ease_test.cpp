// The ease table against values worked out by hand from each curve's formula.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/anim/ease.h"

using namespace engine;

namespace {
// One sample of a curve: progress t goes in and the eased value expected should come out.
struct Point {
  Ease ease;
  float t;
  float expected;
};

// Quarter and three-quarter points make the In / Out / InOut asymmetry visible.
const Point kPoints[] = {
    {Ease::Linear, 0.25f, 0.25f},
    {Ease::InQuad, 0.5f, 0.25f},
    {Ease::OutQuad, 0.5f, 0.75f},
    {Ease::OutQuad, 0.25f, 0.4375f},
    {Ease::InOutQuad, 0.25f, 0.125f},
    {Ease::InOutQuad, 0.75f, 0.875f},
    {Ease::InCubic, 0.5f, 0.125f},
    {Ease::OutCubic, 0.5f, 0.875f},
    {Ease::InOutCubic, 0.25f, 0.0625f},
    {Ease::InOutCubic, 0.75f, 0.9375f},
    {Ease::InSine, 0.5f, 0.29289322f},   // 1 - cos(pi/4)
    {Ease::OutSine, 0.5f, 0.70710678f},  // sin(pi/4)
    {Ease::InOutSine, 0.25f, 0.14644661f},
    {Ease::InQuart, 0.5f, 0.0625f},
    {Ease::OutQuint, 0.5f, 0.96875f},
    {Ease::InExpo, 0.5f, 0.03125f},   // 2^-5
    {Ease::OutExpo, 0.5f, 0.96875f},  // 1 - 2^-5
    {Ease::InOutExpo, 0.25f, 0.015625f},
    {Ease::OutCirc, 0.5f, 0.8660254f},
    {Ease::InBack, 0.5f, -0.0876975f},  // 2.70158/8 - 1.70158/4
    {Ease::OutBack, 0.5f, 1.0876975f},
    {Ease::OutBack, 0.25f, 0.8174097f},     // 1 - 2.70158*27/64 + 1.70158*9/16
    {Ease::InOutBack, 0.25f, -0.0996818f},  // 0.25*(3.59491*0.5 - 2.59491)/2
    {Ease::OutBounce, 0.25f, 0.47265625f},  // 7.5625/16
    {Ease::OutBounce, 0.5f, 0.765625f},     // 7.5625*(0.5-1.5/2.75)^2 + 0.75
    {Ease::OutBounce, 0.9f, 0.988125f},     // 7.5625*(0.9-2.25/2.75)^2 + 0.9375
    {Ease::InBounce, 0.5f, 0.234375f},
    {Ease::InOutBounce, 0.25f, 0.1171875f},
    {Ease::OutElastic, 0.5f, 1.015625f},  // 2^-5 * sin(4.25 * 2pi/3) + 1
    {Ease::InElastic, 0.5f, -0.015625f},
    {Ease::InOutElastic, 0.5f, 0.5f},
    {Ease::Flash, 1 / 3.f, 1.f},  // at the end value after one half wave
    {Ease::Flash, 2 / 3.f, 0.f},  // back at the start
    {Ease::Flash, 0.5f, 0.5f},
};
}  // namespace

TEST(EaseTable, EveryCurveStartsAtZeroAndEndsAtOne) {
  // Relies on the enum running from 0 without gaps and on Count staying last. A curve added before
  // Count is then covered without touching this test.
  for (int i = 0; i < static_cast<int>(Ease::Count); ++i) {
    const auto e = static_cast<Ease>(i);
    SCOPED_TRACE(std::string(EaseName(e)));
    // EXPECT_FLOAT_EQ allows only a few units in the last place, which near 0 is almost nothing.
    // InExpo's plain 2^(10t - 10) would give about 0.001 at t = 0, so such curves need their ends
    // handled apart.
    EXPECT_FLOAT_EQ(Evaluate(e, 0), 0);
    EXPECT_FLOAT_EQ(Evaluate(e, 1), 1);
  }
}

TEST(EaseTable, HitsHandComputedPoints) {
  for (const Point& p : kPoints) {
    SCOPED_TRACE(std::string(EaseName(p.ease)) + " at " + std::to_string(p.t));
    // The tolerance covers float arithmetic and the rounding of the constants above, some of which
    // have only seven decimals.
    EXPECT_NEAR(Evaluate(p.ease, p.t), p.expected, 2e-6f);
  }
}

TEST(EaseTable, BackOvershootsAndBounceStaysInside) {
  float maxBack = 0, minBounce = 1, maxBounce = 0;
  // Steps of 0.001 with both ends included. OutBack peaks near t = 0.58, and the curve is so flat
  // there that the nearest sample is well within the 0.002 allowed below.
  for (int i = 0; i <= 1000; ++i) {
    const float t = i / 1000.f;
    maxBack = std::max(maxBack, Evaluate(Ease::OutBack, t));
    minBounce = std::min(minBounce, Evaluate(Ease::OutBounce, t));
    maxBounce = std::max(maxBounce, Evaluate(Ease::OutBounce, t));
  }
  EXPECT_NEAR(maxBack, 1.1f, 0.002f);  // the 1.70158 constant's ~10% overshoot
  // No tolerance here: the bounces touch 1 where their arcs meet, and must not pass it even by
  // rounding.
  EXPECT_GE(minBounce, 0);
  EXPECT_LE(maxBounce, 1);
}

TEST(EaseTable, ClampsProgressAndSurvivesBadEnums) {
  // Without the clamp OutQuad would give 1 - 4 * 4 = -15 at -3, and 1 - 6 * 6 = -35 at 7.
  EXPECT_EQ(Evaluate(Ease::OutQuad, -3), 0);
  EXPECT_EQ(Evaluate(Ease::OutQuad, 7), 1);
  // NaN fails every comparison, so a plain std::clamp would hand it through. It has to end up as
  // progress 0.
  EXPECT_EQ(Evaluate(Ease::OutQuad, std::nanf("")), 0);
  // A value outside the enum uses the default curve, OutQuad, which gives 0.75 here.
  EXPECT_FLOAT_EQ(Evaluate(static_cast<Ease>(999), 0.5f), Evaluate(kDefaultEase, 0.5f));
  EXPECT_EQ(EaseName(static_cast<Ease>(-1)), "");
}

TEST(EaseNames, RoundTripAndFallBack) {
  for (int i = 0; i < static_cast<int>(Ease::Count); ++i) {
    const auto e = static_cast<Ease>(i);
    // Also fails if two curves share a name, since the lookup can return only one of them.
    EXPECT_EQ(EaseFromName(EaseName(e)), e) << EaseName(e);
  }
  EXPECT_EQ(EaseFromName("OutBack"), Ease::OutBack);
  EXPECT_EQ(EaseFromName("inback"), Ease::InBack);
  EXPECT_EQ(EaseFromName("OUTBOUNCE"), Ease::OutBounce);
  // Letter case is ignored but spaces are not trimmed, so the trailing blank makes this an unknown
  // name.
  EXPECT_EQ(EaseFromName("Outback "), std::nullopt);
  EXPECT_EQ(EaseFromName(""), std::nullopt);
  // Count is only the end marker and must not be found as a curve.
  EXPECT_EQ(EaseFromName("Count"), std::nullopt);
  // With a second argument an unknown name gives that fallback instead of nullopt.
  EXPECT_EQ(EaseFromName("Wobble", kDefaultEase), Ease::OutQuad);
}
