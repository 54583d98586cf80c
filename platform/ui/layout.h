// Automatic layout: a GridLayoutGroup places its active children in cells; a LayoutElement
// lets a child opt out of layout or state preferred sizes. Layout runs in the user interface's
// refresh (canvas.h) before every ray cast and draw, and on demand through Arrange().
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/vec.h"

namespace engine {

class RectTransform;

struct Padding {
  int left = 0, right = 0, top = 0, bottom = 0;
  int horizontal() const { return left + right; }
  int vertical() const { return top + bottom; }
};

// Where a block of children sits inside the group's rectangle when it does not fill it.
enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};
// Fraction (x from the left, y from the top) of the free space that lies before the block.
Vec2 AlignmentFraction(TextAnchor a);

class LayoutElement : public Cloneable<LayoutElement> {
public:
  bool ignoreLayout = false;
  float minWidth = -1, minHeight = -1;  // -1: not set
  float preferredWidth = -1, preferredHeight = -1;
  float flexibleWidth = -1, flexibleHeight = -1;

  void Reflect(FieldVisitor& v) override;
};

class LayoutGroup : public Component {
public:
  Padding padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  // Places the children now.
  virtual void Arrange() = 0;
  // The active children that take part in layout, in sibling order.
  std::vector<RectTransform*> LayoutChildren() const;
};

class GridLayoutGroup : public Cloneable<GridLayoutGroup, LayoutGroup> {
public:
  enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
  enum class Axis { Horizontal, Vertical };
  // Flexible: as many columns as fit the width; MinColumnCount: as many as fit, and at least
  // constraintCount.
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount, MinColumnCount };

  Vec2 cellSize{100, 100};
  Vec2 spacing{};
  Corner startCorner = Corner::UpperLeft;
  Axis startAxis = Axis::Horizontal;
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;
  // The group's own height follows its rows (a scrolling list's content, whose columns change
  // with the width); only for a group whose top and bottom anchors are the same.
  bool fitsHeightToRows = false;

  void Arrange() override;
  // Columns and rows for n children in the current rectangle.
  void GridShape(int n, int& columns, int& rows) const;
  // Size the children need, padding included (what a fitting content rectangle would be).
  Vec2 PreferredSize() const;

  void Reflect(FieldVisitor& v) override;
};

}  // namespace engine
