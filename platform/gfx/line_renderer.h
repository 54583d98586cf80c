// LineRenderer: a polyline through world positions (or positions local to the object when
// useWorldSpace is false), drawn as one triangle strip facing the camera. Width and colour go
// linearly from the start values at the first point to the end values at the last, by length
// along the line. Joints are mitred (limited to twice the width, so sharp turns stay tidy),
// unless numCornerVertices or numCapVertices asks for round ones: then each segment is its own
// quad, the outer side of every joint is filled with an arc of numCornerVertices steps (0: a
// bevel) and each end gets a half-disc of numCapVertices steps (0: a flat end). Texture v runs
// across the width (0 and 1 at the edges, 0.5 on the centre line; arcs and caps have 1 on their
// rim), so a texture symmetric in v gives one soft profile along segments, joints and caps.
// Texture u runs from 0 at the first point to 1 at the last, or with tileTexture counts line
// widths along the line (a repeating texture then keeps its dots or dashes evenly spaced,
// however long the line grows; an arc or a cap takes its point's u).
#pragma once

#include <span>
#include <vector>

#include "platform/core/color.h"
#include "platform/gfx/renderer.h"
#include "platform/gfx/vertex_stream.h"

namespace engine {

class LineRenderer : public Cloneable<LineRenderer, Renderer> {
public:
  ColorF startColor = ColorF::White();
  ColorF endColor = ColorF::White();
  float startWidth = 0.1f;
  float endWidth = 0.1f;
  bool useWorldSpace = true;
  int numCornerVertices = 0;
  int numCapVertices = 0;
  bool tileTexture = false;  // u in start widths along the line instead of 0 to 1

  int positionCount() const { return static_cast<int>(positions_.size()); }
  // New count: extra points are added at the origin, surplus ones dropped.
  void SetPositionCount(int count);
  // Out-of-range indices are ignored (reads give the origin).
  void SetPosition(int index, Vec3 position);
  Vec3 GetPosition(int index) const;
  // Replaces the first min(count, positions.size()) points (the count stays).
  void SetPositions(std::span<const Vec3> positions);
  const std::vector<Vec3>& positions() const { return positions_; }

  // The strip for a camera looking along viewForward: two vertices per distinct point.
  std::vector<Vertex> BuildStrip(Vec3 viewForward) const;
  // With round joints or caps: triangles (three indices each) into vertices.
  void BuildRound(Vec3 viewForward, std::vector<Vertex>& vertices,
                  std::vector<uint32_t>& indices) const;

  Bounds bounds() const override;
  void Render(const RenderContext& context) override;
  void Reflect(FieldVisitor& v) override;

private:
  // The points in world space without repeats and each one's fraction of the length; returns
  // the length (1 for a line without one).
  float WorldPoints(std::vector<Vec3>& points, std::vector<float>& along) const;
  // Texture u at a fraction of the line's length.
  float TextureU(float along, float length) const;

  std::vector<Vec3> positions_;
  std::vector<Vertex> vertices_;
  std::vector<uint32_t> indices_;
};

}  // namespace engine
