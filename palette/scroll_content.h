// ScrollContent: the layout of one palette, the content rectangle that moves inside the
// palette's scroll view. Setup sizes the swatches (its children) and places them in one row or
// column centred on the content, numbers them, gives each the palette's paint effect and keeps
// each one's anchored position as its page position, which the carousel snaps to.
#pragma once

#include <vector>

#include "painter/paint_modes.h"
#include "platform/core/component.h"
#include "platform/core/vec.h"

namespace engine {
class RectTransform;
}

class ScrollContent : public engine::Cloneable<ScrollContent> {
public:
  ::DrawMode drawMode = ::DrawMode::Default;
  // Anchored position of each swatch by its ColorInfo.ID; the carousel moves entries as it
  // recycles swatches from one end to the other.
  std::vector<engine::Vec2> _pagePositions;
  int currentPage = 0;
  engine::RectTransform* contentRect = nullptr;
  std::vector<engine::RectTransform*> rtChildren;  // the swatches in child order at Setup
  float width = 0;
  float height = 0;
  float childWidth = 0;
  float childHeight = 0;
  float itemSpacing = 0;
  float horizontalMargin = 0;
  float verticalMargin = 0;
  bool horizontal = true;
  bool vertical = false;
  engine::Vec2 Size{100, 100};

  float ItemSpacing() const { return itemSpacing; }
  float HorizontalMargin() const { return horizontalMargin; }
  float VerticalMargin() const { return verticalMargin; }
  bool Horizontal() const { return horizontal; }
  bool Vertical() const { return vertical; }
  float Width() const { return width; }
  float Height() const { return height; }
  float ChildWidth() const { return childWidth; }
  float ChildHeight() const { return childHeight; }
  int CurrentPage() const { return currentPage; }
  void SetCurrentPage(int page) { currentPage = page; }

  // Lays out the current children. Without children it only measures the content; a child
  // without a RectTransform is left where it is (and counts as no swatch).
  void Setup();

  void Reflect(engine::FieldVisitor& v) override;

private:
  void InitializeContentHorizontal();
  void InitializeContentVertical();
  // Every swatch along the axis (0 x, 1 y): slot i at first + step * i.
  void Place(int axis, float first, float step);
};
