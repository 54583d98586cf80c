/*
 * Places a group's children in a grid of equal cells. Arrange gathers the children that take part,
 * may first set the group's own height, then gets columns and rows from GridShape and writes each
 * child's anchors, size and position. PreferredSize uses the same GridShape, which reads the
 * group's width but never its height, so the height can follow from the width.
 */
#include "platform/ui/layout.h"

#include <algorithm>
#include <cmath>

#include "platform/core/scene_object.h"
#include "platform/ui/rect_transform.h"

namespace engine {

// Relies on TextAnchor being declared row by row, three to a row: MiddleRight is 5, so x is 2 *
// 0.5 = 1 and y is 1 * 0.5 = 0.5.
Vec2 AlignmentFraction(TextAnchor a) {
  const int i = static_cast<int>(a);
  return {(i % 3) * 0.5f, (i / 3) * 0.5f};
}

void LayoutElement::Reflect(FieldVisitor& v) {
  v.Field("ignoreLayout", ignoreLayout);
  v.Field("minWidth", minWidth);
  v.Field("minHeight", minHeight);
  v.Field("preferredWidth", preferredWidth);
  v.Field("preferredHeight", preferredHeight);
  v.Field("flexibleWidth", flexibleWidth);
  v.Field("flexibleHeight", flexibleHeight);
}

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
  std::vector<RectTransform*> out;
  for (SceneObject* c : object().children()) {
    if (!c->activeSelf() || c->destroyPending()) continue;
    auto* rt = c->GetComponent<RectTransform>();
    if (!rt) continue;
    if (auto* le = c->GetComponent<LayoutElement>(); le && le->enabled() && le->ignoreLayout)
      continue;
    out.push_back(rt);
  }
  return out;
}

void GridLayoutGroup::GridShape(int n, int& columns, int& rows) const {
  const int count = std::max(constraintCount, 1);
  if (n <= 0) {
    columns = rows = 0;
    return;
  }
  if (constraint == Constraint::FixedColumnCount) {
    columns = std::min(count, n);
    // Rounds up, so 7 children in 3 columns take (7 + 2) / 3 = 3 rows.
    rows = (n + count - 1) / count;
  } else if (constraint == Constraint::FixedRowCount) {
    rows = std::min(count, n);
    columns = (n + count - 1) / count;
  } else {
    // As many cells across as fit the width (at least one, or the minimum).
    const auto* rt = object().GetComponent<RectTransform>();
    const float width = rt ? rt->size().x : 0;
    // A row has one gap fewer than cells, so one spacing is added back; the 0.001 keeps an exact
    // fit from losing a column to rounding. Width 320, cells 100, spacing 10, no padding: 330.001
    // / 110 floors to 3.
    const float usable = width - padding.horizontal() + spacing.x + 0.001f;
    const float step = cellSize.x + spacing.x;
    const int fit = step > 0 ? static_cast<int>(std::floor(usable / step)) : n;
    const int least = constraint == Constraint::MinColumnCount ? count : 1;
    // The minimum is capped at n because std::clamp needs ordered bounds; columns is then at least
    // 1, so the next line can divide by it.
    columns = std::clamp(fit, std::min(least, n), n);
    rows = (n + columns - 1) / columns;
  }
}

Vec2 GridLayoutGroup::PreferredSize() const {
  int columns = 0, rows = 0;
  GridShape(static_cast<int>(LayoutChildren().size()), columns, rows);
  return {padding.horizontal() + columns * cellSize.x + std::max(columns - 1, 0) * spacing.x,
          padding.vertical() + rows * cellSize.y + std::max(rows - 1, 0) * spacing.y};
}

void GridLayoutGroup::Arrange() {
  auto* self = object().GetComponent<RectTransform>();
  if (!self) return;
  const std::vector<RectTransform*> children = LayoutChildren();
  const int n = static_cast<int>(children.size());
  // With equal vertical anchors sizeDelta.y is the height itself. This runs before the size is
  // read, so the alignment below sees the new height, and before the empty return, so an empty
  // group shrinks to its padding.
  if (fitsHeightToRows && self->anchorMin().y == self->anchorMax().y) {
    const float height = PreferredSize().y;
    if (self->sizeDelta().y != height) self->SetSizeDelta({self->sizeDelta().x, height});
  }
  int columns = 0, rows = 0;
  GridShape(n, columns, rows);
  if (n == 0) return;

  // The block of cells, aligned inside the padded rectangle.
  const Vec2 size = self->size();
  const Vec2 block{columns * cellSize.x + (columns - 1) * spacing.x,
                   rows * cellSize.y + (rows - 1) * spacing.y};
  const Vec2 align = AlignmentFraction(childAlignment);
  // A 300 wide group without padding and a centred 210 block starts at 90 * 0.5 = 45.
  const float startX = padding.left + (size.x - padding.horizontal() - block.x) * align.x;
  const float startY = padding.top + (size.y - padding.vertical() - block.y) * align.y;
  const bool flipX = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
  const bool flipY = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;

  for (int i = 0; i < n; ++i) {
    // With 3 columns and 2 rows, child 4 goes to column 1, row 1 along the horizontal axis, but to
    // column 2, row 0 along the vertical.
    int col = startAxis == Axis::Horizontal ? i % columns : i / rows;
    int row = startAxis == Axis::Horizontal ? i / columns : i % rows;
    if (flipX) col = columns - 1 - col;
    if (flipY) row = rows - 1 - row;
    // Cells are measured from the group's upper-left corner, rows going down.
    const float left = startX + col * (cellSize.x + spacing.x);
    const float top = startY + row * (cellSize.y + spacing.y);
    RectTransform* child = children[i];
    const Vec2 pivot = child->pivot();
    if (child->anchorMin() != Vec2{0, 1} || child->anchorMax() != Vec2{0, 1})
      child->SetAnchors({0, 1}, {0, 1});
    if (child->sizeDelta() != cellSize) child->SetSizeDelta(cellSize);
    // Anchored y grows upwards, hence the minus: a 100 by 100 cell at the corner with a centred
    // pivot gives (50, -50).
    const Vec2 target{left + cellSize.x * pivot.x, -(top + cellSize.y * (1 - pivot.y))};
    if (child->anchoredPosition() != target) child->SetAnchoredPosition(target);
  }
}

void GridLayoutGroup::Reflect(FieldVisitor& v) {
  v.Field("padding.left", padding.left);
  v.Field("padding.right", padding.right);
  v.Field("padding.top", padding.top);
  v.Field("padding.bottom", padding.bottom);
  v.Field("childAlignment", childAlignment);
  v.Field("cellSize", cellSize);
  v.Field("spacing", spacing);
  v.Field("startCorner", startCorner);
  v.Field("startAxis", startAxis);
  v.Field("constraint", constraint);
  v.Field("constraintCount", constraintCount);
  v.Field("fitsHeightToRows", fitsHeightToRows);
}

}  // namespace engine
