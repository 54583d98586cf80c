// BezierPath: a chain of cubic Bezier curves through a polyline of samples, and the way back
// from the chain to drawing points (uniform steps per curve, or adaptive subdivision that only
// adds points where the curve bends). Plain value code: no scene, no platform calls.
#pragma once

#include <span>
#include <vector>

#include "platform/core/vec.h"

class BezierPath {
public:
  static constexpr int SEGMENTS_PER_CURVE = 10;
  // Squared chord below which the adaptive sampler stops splitting (a chord of 0.1 units).
  static constexpr float MINIMUM_SQR_DISTANCE = 0.01f;
  // Cosine of the angle at a curve's midpoint above which the adaptive sampler splits.
  static constexpr float DIVISION_THRESHOLD = -0.99f;

  BezierPath() = default;

  // Curve k uses control points 3k .. 3k+3; points with an index divisible by 3 are samples.
  void SetControlPoints(std::span<const engine::Vec3> newControlPoints);
  // The path's own list, not a copy.
  std::vector<engine::Vec3>& GetControlPoints() { return controlPoints; }
  int curves() const { return curveCount; }

  // Control points through every sample; fewer than two samples (an empty span stands for a
  // missing list too) leave the path empty.
  void Interpolate(std::span<const engine::Vec3> segmentPoints, float scale);
  // Thins a dense list (see the .cpp), then interpolates it; the path runs from the last
  // source point back to the first.
  void SamplePoints(std::span<const engine::Vec3> sourcePoints, float minSqrDistance,
                    float maxSqrDistance, float scale);

  engine::Vec3 CalculateBezierPoint(int curveIndex, float t) const;

  // Uniform sampling, SEGMENTS_PER_CURVE steps per curve: 1 + 10 x curves points.
  std::vector<engine::Vec3> GetDrawingPoints0() const;
  // The same points, walking the control point list directly.
  std::vector<engine::Vec3> GetDrawingPoints1() const;
  // Adaptive sampling: each curve's ends, its midpoint, and more points only where it bends.
  std::vector<engine::Vec3> GetDrawingPoints2() const;

private:
  std::vector<engine::Vec3> FindDrawingPoints(int curveIndex) const;
  int FindDrawingPoints(int curveIndex, float t0, float t1, std::vector<engine::Vec3>& pointList,
                        int insertionIndex) const;
  static engine::Vec3 CalculateBezierPoint(float t, engine::Vec3 p0, engine::Vec3 p1,
                                           engine::Vec3 p2, engine::Vec3 p3);

  std::vector<engine::Vec3> controlPoints;
  int curveCount = 0;
};
