// BezierPath on small polylines: the control points, the curves through every sample, the
// three samplers, thinning, and the degenerate inputs a finger produces (taps, repeated and
// collinear samples).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "fireworks/bezier_path.h"

using engine::Vec3;
using Points = std::vector<Vec3>;

namespace {
void ExpectNear(const Points& got, const Points& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i].x, want[i].x, 1e-5f) << "point " << i;
    EXPECT_NEAR(got[i].y, want[i].y, 1e-5f) << "point " << i;
    EXPECT_NEAR(got[i].z, want[i].z, 1e-5f) << "point " << i;
  }
}

bool Finite(const Points& points) {
  for (const Vec3& p : points)
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return false;
  return true;
}

size_t AdjacentRepeats(const Points& points) {
  size_t n = 0;
  for (size_t i = 1; i < points.size(); ++i) n += points[i] == points[i - 1];
  return n;
}

TEST(BezierPath, InterpolateBuildsHandlesAlongTheNeighboursChord) {
  const float h = std::sqrt(2.f) / 2;
  struct Case {
    const char* name;
    Points samples;
    float scale;
    Points control;
  } cases[] = {
      {"two points, a third of the way",
       {{0, 0, 0}, {3, 0, 0}},
       1.f / 3,
       {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}},
      {"a peak: inner handles parallel to the outer chord",
       {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}},
       0.5f,
       {{0, 0, 0},
        {0.5f, 0.5f, 0},
        {1 - h, 1, 0},
        {1, 1, 0},
        {1 + h, 1, 0},
        {1.5f, 0.5f, 0},
        {2, 0, 0}}},
      {"a tap: two identical points",
       {{2, 3, 0}, {2, 3, 0}},
       0,
       {{2, 3, 0}, {2, 3, 0}, {2, 3, 0}, {2, 3, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BezierPath path;
    path.Interpolate(c.samples, c.scale);
    ExpectNear(path.GetControlPoints(), c.control);
    EXPECT_EQ(path.curves(), static_cast<int>(c.samples.size()) - 1);
  }
}

TEST(BezierPath, FewerThanTwoSamplesGiveAnEmptyPath) {
  for (const Points& samples : {Points{}, Points{{1, 2, 0}}}) {
    BezierPath path;
    path.Interpolate(Points{{0, 0, 0}, {1, 0, 0}}, 0.3f);  // an earlier chain is cleared
    path.Interpolate(samples, 0.3f);
    EXPECT_TRUE(path.GetControlPoints().empty());
    EXPECT_EQ(path.curves(), 0);
    EXPECT_TRUE(path.GetDrawingPoints0().empty());
    EXPECT_TRUE(path.GetDrawingPoints1().empty());
    EXPECT_TRUE(path.GetDrawingPoints2().empty());
  }
}

TEST(BezierPath, EveryCurvePassesThroughItsSamplesAndEverySamplerKeepsThem) {
  const Points samples = {{0, 0, 0}, {1, 2, 0}, {3, 2.5f, 0}, {4, 0, 0}, {2, -1, 0}, {2.2f, -1, 0}};
  BezierPath path;
  path.Interpolate(samples, 0.35f);
  ASSERT_EQ(path.curves(), 5);
  for (int k = 0; k < path.curves(); ++k) {
    EXPECT_EQ(path.CalculateBezierPoint(k, 0), samples[k]);
    EXPECT_EQ(path.CalculateBezierPoint(k, 1), samples[k + 1]);
  }
  const Points uniform = path.GetDrawingPoints0();
  ASSERT_EQ(uniform.size(), 1u + 10 * 5);
  for (size_t k = 0; k < samples.size(); ++k) EXPECT_EQ(uniform[k * 10], samples[k]);
  ExpectNear(path.GetDrawingPoints1(), uniform);
  // The adaptive points hold every sample, in order.
  const Points adaptive = path.GetDrawingPoints2();
  size_t next = 0;
  for (const Vec3& p : adaptive)
    if (next < samples.size() && p == samples[next]) ++next;
  EXPECT_EQ(next, samples.size());
  EXPECT_TRUE(Finite(adaptive));
}

TEST(BezierPath, AdaptivePointsGoWhereTheLineBends) {
  BezierPath path;
  // A straight curve with even handles: its ends and its midpoint, nothing else.
  path.SetControlPoints(Points{{0, 0, 0}, {1.f / 3, 0, 0}, {2.f / 3, 0, 0}, {1, 0, 0}});
  ExpectNear(path.GetDrawingPoints2(), {{0, 0, 0}, {0.5f, 0, 0}, {1, 0, 0}});
  // A straight polyline: each curve adds its midpoint and its end.
  path.Interpolate(Points{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, 0.3f);
  EXPECT_EQ(path.GetDrawingPoints2().size(), 7u);
  // The same length with a right-angle turn: more points, all near the turn's two curves.
  path.Interpolate(Points{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 2, 0}}, 0.3f);
  const Points bent = path.GetDrawingPoints2();
  EXPECT_GT(bent.size(), 7u);
  EXPECT_TRUE(Finite(bent));
  // A loop whose ends lie less than 0.1 apart shrinks to those ends, however far it bulges.
  path.SetControlPoints(Points{{0, 0, 0}, {5, 5, 0}, {-5, 5, 0}, {0.05f, 0, 0}});
  ExpectNear(path.GetDrawingPoints2(), {{0, 0, 0}, {0.05f, 0, 0}});
}

TEST(BezierPath, RepeatedAndCollinearSamplesGiveNoNaNAndNoExtraRepeats) {
  struct Case {
    const char* name;
    Points samples;
    size_t points;   // of GetDrawingPoints2
    size_t repeats;  // adjacent equal points: one per repeated sample, no more
  } cases[] = {
      {"a tap", {{1, 1, 0}, {1, 1, 0}}, 2, 1},
      {"repeats on a straight line", {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {2, 0, 0}}, 7, 2},
      {"collinear, uneven spacing", {{0, 0, 0}, {0.5f, 0, 0}, {3, 0, 0}, {3.2f, 0, 0}}, 7, 0},
      {"going back over itself", {{0, 0, 0}, {2, 0, 0}, {0, 0, 0}}, 5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (float scale : {0.f, 0.3f, 1.f}) {
      BezierPath path;
      path.Interpolate(c.samples, scale);
      EXPECT_TRUE(Finite(path.GetControlPoints()));
      const Points points = path.GetDrawingPoints2();
      EXPECT_TRUE(Finite(points));
      EXPECT_EQ(points.size(), c.points) << "scale " << scale;
      EXPECT_EQ(AdjacentRepeats(points), c.repeats) << "scale " << scale;
    }
  }
}

TEST(BezierPath, SetAndGetControlPoints) {
  BezierPath path;
  // Five points make one curve; the fifth is ignored by the samplers.
  path.SetControlPoints(Points{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {9, 9, 0}});
  EXPECT_EQ(path.curves(), 1);
  EXPECT_EQ(path.GetDrawingPoints0().size(), 11u);
  EXPECT_EQ(path.GetDrawingPoints1().size(), 11u);
  EXPECT_EQ(path.GetDrawingPoints2().back(), Vec3(3, 0, 0));
  // The list returned is the path's own.
  path.GetControlPoints()[3] = {6, 0, 0};
  EXPECT_EQ(path.CalculateBezierPoint(0, 1), Vec3(6, 0, 0));
  // Three curves sample to 31 uniform points.
  path.Interpolate(Points{{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}}, 0.3f);
  EXPECT_EQ(path.GetDrawingPoints0().size(), 31u);
}

TEST(BezierPath, SamplePointsThinsEvensAndReverses) {
  struct Case {
    const char* name;
    Points source;
    float minSqr, maxSqr;
    Points anchors;  // the samples of the resulting chain, in path order
  } cases[] = {
      {"even spacing stays",
       {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}},
       0.5f,
       0.5f,
       {{4, 0, 0}, {3, 0, 0}, {2, 0, 0}, {1, 0, 0}, {0, 0, 0}}},
      {"the last kept sample moves to even its gaps",
       {{0, 0, 0}, {1, 0, 0}, {3, 0, 0}},
       0,
       0,
       {{3, 0, 0}, {1.5f, 0, 0}, {0, 0, 0}}},
      {"dense points are dropped",
       {{0, 0, 0}, {0.1f, 0, 0}, {0.2f, 0, 0}, {2, 0, 0}, {2.1f, 0, 0}, {4, 0, 0}},
       1,
       1,
       {{4, 0, 0}, {2.1f, 0, 0}, {0.2f, 0, 0}, {0, 0, 0}}},
      {"two points: just the two ends", {{0, 0, 0}, {5, 0, 0}}, 0, 0, {{5, 0, 0}, {0, 0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BezierPath path;
    path.SamplePoints(c.source, c.minSqr, c.maxSqr, 0.25f);
    Points anchors;
    const Points& control = path.GetControlPoints();
    for (size_t i = 0; i < control.size(); i += 3) anchors.push_back(control[i]);
    ExpectNear(anchors, c.anchors);
  }
  // Fewer than two points leave the path as it was.
  BezierPath path;
  path.Interpolate(Points{{0, 0, 0}, {1, 0, 0}}, 0.3f);
  path.SamplePoints(Points{{7, 7, 0}}, 0, 0, 0.3f);
  EXPECT_EQ(path.curves(), 1);
}
}  // namespace
