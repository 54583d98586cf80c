// Control points, point evaluation and the three samplers of BezierPath; all arithmetic is
// 32-bit float.
#include "fireworks/bezier_path.h"

#include <cmath>

using engine::Vec3;

namespace {
// Vectors this short have no usable direction: they normalise to zero.
Vec3 Normalised(Vec3 v) {
  const float length = v.Length();
  return length > 0.00001f ? v / length : Vec3{};
}

float SqrLength(Vec3 v) {
  return v.x * v.x + v.y * v.y + v.z * v.z;
}
}  // namespace

void BezierPath::SetControlPoints(std::span<const Vec3> newControlPoints) {
  controlPoints.assign(newControlPoints.begin(), newControlPoints.end());
  curveCount = (static_cast<int>(controlPoints.size()) - 1) / 3;
}

void BezierPath::Interpolate(std::span<const Vec3> segmentPoints, float scale) {
  controlPoints.clear();
  curveCount = 0;
  const size_t n = segmentPoints.size();
  if (n < 2) return;
  const auto& P = segmentPoints;
  for (size_t i = 0; i < n; ++i) {
    // The first end is tested before the last, which matters for two samples.
    if (i == 0) {
      const Vec3 t = P[1] - P[0];
      controlPoints.push_back(P[0]);
      controlPoints.push_back(P[0] + t * scale);
    } else if (i == n - 1) {
      const Vec3 t = P[n - 1] - P[n - 2];
      controlPoints.push_back(P[n - 1] - t * scale);
      controlPoints.push_back(P[n - 1]);
    } else {
      // Both handles lie on the tangent parallel to the neighbours' chord, each as far out as
      // `scale` times the distance to its own neighbour.
      const Vec3 d = Normalised(P[i + 1] - P[i - 1]);
      const Vec3 a = d * scale * (P[i] - P[i - 1]).Length();
      const Vec3 b = d * scale * (P[i + 1] - P[i]).Length();
      controlPoints.push_back(P[i] - a);
      controlPoints.push_back(P[i]);
      controlPoints.push_back(P[i] + b);
    }
  }
  curveCount = (static_cast<int>(controlPoints.size()) - 1) / 3;
}

void BezierPath::SamplePoints(std::span<const Vec3> sourcePoints, float minSqrDistance,
                              float maxSqrDistance, float scale) {
  const size_t count = sourcePoints.size();
  if (count < 2) return;
  const auto& S = sourcePoints;
  std::vector<Vec3> stack{S[0]};
  Vec3 candidate = S[1];
  for (size_t i = 2; i < count; ++i) {
    if (SqrLength(candidate - S[i]) > minSqrDistance &&
        SqrLength(stack.back() - S[i]) > maxSqrDistance)
      stack.push_back(candidate);
    candidate = S[i];
  }
  // Moves the last kept sample halfway towards evening out its two neighbouring gaps. With no
  // sample kept besides the first there is nothing to even out: the path is just the two ends.
  if (stack.size() >= 2) {
    const Vec3 p1 = stack.back();
    stack.pop_back();
    const Vec3 p0 = stack.back();
    const Vec3 d = Normalised(p0 - candidate);
    stack.push_back(p1 + d * (((p1 - p0).Length() - (candidate - p1).Length()) * 0.5f));
  }
  stack.push_back(candidate);
  // A stack enumerates from its top: the last kept point first.
  std::vector<Vec3> fromTop(stack.rbegin(), stack.rend());
  Interpolate(fromTop, scale);
}

Vec3 BezierPath::CalculateBezierPoint(int curveIndex, float t) const {
  const size_t i = static_cast<size_t>(curveIndex) * 3;
  return CalculateBezierPoint(t, controlPoints[i], controlPoints[i + 1], controlPoints[i + 2],
                              controlPoints[i + 3]);
}

Vec3 BezierPath::CalculateBezierPoint(float t, Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3) {
  const float u = 1 - t;
  const float tt = t * t;
  const float uu = u * u;
  Vec3 p = p0 * (u * uu);
  p += p1 * (uu * 3 * t);
  p += p2 * (tt * (u * 3));
  p += p3 * (tt * t);
  return p;
}

std::vector<Vec3> BezierPath::GetDrawingPoints0() const {
  std::vector<Vec3> points;
  for (int k = 0; k < curveCount; ++k) {
    if (k == 0) points.push_back(CalculateBezierPoint(0, 0.f));
    for (int j = 1; j <= SEGMENTS_PER_CURVE; ++j)
      points.push_back(CalculateBezierPoint(k, static_cast<float>(j) / 10.0f));
  }
  return points;
}

std::vector<Vec3> BezierPath::GetDrawingPoints1() const {
  std::vector<Vec3> points;
  const int count = static_cast<int>(controlPoints.size());
  for (int i = 0; i < count - 3; i += 3) {
    const Vec3 p0 = controlPoints[i], p1 = controlPoints[i + 1], p2 = controlPoints[i + 2],
               p3 = controlPoints[i + 3];
    if (i == 0) points.push_back(CalculateBezierPoint(0.f, p0, p1, p2, p3));
    for (int j = 1; j <= SEGMENTS_PER_CURVE; ++j)
      points.push_back(CalculateBezierPoint(static_cast<float>(j) / 10.0f, p0, p1, p2, p3));
  }
  return points;
}

std::vector<Vec3> BezierPath::GetDrawingPoints2() const {
  std::vector<Vec3> points;
  for (int k = 0; k < curveCount; ++k) {
    std::vector<Vec3> curve = FindDrawingPoints(k);
    // A curve starts where the previous one ended.
    if (k > 0) curve.erase(curve.begin());
    points.insert(points.end(), curve.begin(), curve.end());
  }
  return points;
}

std::vector<Vec3> BezierPath::FindDrawingPoints(int curveIndex) const {
  std::vector<Vec3> points{CalculateBezierPoint(curveIndex, 0.f),
                           CalculateBezierPoint(curveIndex, 1.f)};
  FindDrawingPoints(curveIndex, 0, 1, points, 1);
  return points;
}

int BezierPath::FindDrawingPoints(int curveIndex, float t0, float t1, std::vector<Vec3>& pointList,
                                  int insertionIndex) const {
  const Vec3 left = CalculateBezierPoint(curveIndex, t0);
  const Vec3 right = CalculateBezierPoint(curveIndex, t1);
  if (SqrLength(left - right) < MINIMUM_SQR_DISTANCE) return 0;
  const float tMid = (t0 + t1) * 0.5f;
  const Vec3 mid = CalculateBezierPoint(curveIndex, tMid);
  const Vec3 leftDir = Normalised(left - mid);
  const Vec3 rightDir = Normalised(right - mid);
  // Split where the two half-chords bend, and always at the first level (tMid = 0.5), so a
  // straight curve still gets its midpoint. The left half goes in before the midpoint and the
  // right half after it, keeping the list ordered by t.
  if (Vec3::Dot(leftDir, rightDir) > DIVISION_THRESHOLD || std::fabs(tMid - 0.5f) < 0.0001f) {
    int added = FindDrawingPoints(curveIndex, t0, tMid, pointList, insertionIndex);
    pointList.insert(pointList.begin() + insertionIndex + added, mid);
    ++added;
    added += FindDrawingPoints(curveIndex, tMid, t1, pointList, insertionIndex + added);
    return added;
  }
  return 0;
}
