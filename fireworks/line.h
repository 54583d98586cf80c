// Line: one drawn fireworks line. While the finger moves it keeps the offered points that are
// far enough apart and shows them with its line renderer; when the finger is lifted it launches
// a rocket that hops along the points, eating the line, and sets off explosions at its end.
#pragma once

#include <optional>
#include <vector>

#include "platform/core/color.h"
#include "platform/core/component.h"
#include "platform/core/vec.h"

namespace engine {
class LineRenderer;
class SceneObject;
}  // namespace engine

class Line : public engine::Cloneable<Line> {
public:
  // Points closer than this to the last one (on x and y, world units) are not kept.
  static constexpr float kMinimumSpacing = 0.1f;

  engine::LineRenderer* lineRenderer = nullptr;
  // None until the first point arrives, which is stored twice; the launch eats it from the
  // front.
  std::optional<std::vector<engine::Vec3>> points;
  // The smoothed copy made at release; the launch shows and follows the raw points.
  std::vector<engine::Vec3> bezierDrawingPoints;
  float m_Scale = 0;
  // The size of the launched rocket, of the template's (the fireworks hint's is smaller).
  float rocketScale = 1;

  Line() = default;
  // A copy is a fresh line: no points, no renderer until its own first frame.
  Line(const Line& o) : engine::Cloneable<Line>(o) {}

  void UpdateLine(engine::Vec3 mousePos, bool addPoint, float Scale);
  // A line that never received a point removes itself (at the end of the frame).
  void Check();
  void BezierInterpolate();
  // Starts the launch: a step every _time seconds, explosions in _color.
  void FireWorksSetting(float _time, engine::ColorF _color);

  void Reflect(engine::FieldVisitor& v) override;

protected:
  void Start() override;

private:
  void SetPoint(engine::Vec3 point, bool addPoint);
  void ShowPoints(const std::vector<engine::Vec3>& shown);
  engine::FrameTask StarFireWorks(float _time, engine::ColorF _color);
  void Explode(engine::Vec3 at, engine::ColorF _color);
};
