// The layout of one palette: slots from the content's edge, numbering, page positions.
#include <gtest/gtest.h>

#include "tests/palette/palette_fixture.h"

using engine::RectTransform;
using engine::Vec2;

namespace {
// A 500 x 500 content with the given number of swatches. Setup is left to the test, so margins can
// still be changed before the slots are worked out.
struct Layout {
  engine::test::UiScene ui;
  ScrollContent* content = nullptr;

  explicit Layout(bool vertical, int swatches) {
    RectTransform& c = ui.Rect("Content", {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {500, 500});
    content = &c.object().AddComponent<ScrollContent>();
    content->vertical = vertical;
    content->itemSpacing = 20;
    content->drawMode = ::DrawMode::Pattern;
    Add(swatches);
  }
  void Add(int n) {
    for (int i = 0; i < n; ++i) {
      // The odd start position {7, 9} shows whether Setup leaves the other axis alone, and the 10
      // x 10 size shows that it resizes to 100.
      auto& s = ui.Rect("swatch", {0.5f, 0.5f}, {0.5f, 0.5f}, {7, 9}, {10, 10}, &content->object());
      s.object().AddComponent<ColorInfo>();
    }
  }
  engine::SceneObject& swatch(int i) const { return *content->object().child(i); }
};
}  // namespace

TEST(ScrollContent, RowFromTheLeftEdge) {
  Layout l(false, 3);
  l.content->Setup();
  EXPECT_TRUE(l.content->horizontal);
  EXPECT_FLOAT_EQ(l.content->width, 500);
  EXPECT_FLOAT_EQ(l.content->childWidth, 100) << "every swatch is sized to Size first";
  // The first centre is half a swatch in from the left edge, -500 / 2 + 100 / 2 = -200. Each next
  // one is 100 + 20 = 120 further on.
  const float xs[] = {-200, -80, 40};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_FLOAT_EQ(l.swatch(i).localPosition().x, xs[i]);
    EXPECT_FLOAT_EQ(l.swatch(i).localPosition().y, 9) << "the other axis is kept";
    EXPECT_EQ(l.swatch(i).name(), std::to_string(i));
    auto* info = l.swatch(i).GetComponent<ColorInfo>();
    EXPECT_EQ(info->ID, i);
    EXPECT_EQ(info->drawMode, ::DrawMode::Pattern);
    EXPECT_EQ(l.content->_pagePositions[i], (Vec2{xs[i], 9}));
  }
}

TEST(ScrollContent, ColumnFromTheBottomAndMarginsNarrowTheSlots) {
  Layout l(true, 3);
  l.content->verticalMargin = 50;
  l.content->Setup();
  EXPECT_FALSE(l.content->horizontal);
  // The margin is taken off at both ends: 500 - 2 * 50 = 400.
  EXPECT_FLOAT_EQ(l.content->height, 400);
  // Swatch 0 lowest: y0 = -400 / 2 + 50.
  EXPECT_FLOAT_EQ(l.swatch(0).localPosition().y, -150);
  EXPECT_FLOAT_EQ(l.swatch(2).localPosition().y, -150 + 2 * 120);
  EXPECT_FLOAT_EQ(l.swatch(0).localPosition().x, 7);
}

TEST(ScrollContent, SetupAgainRenumbersInChildOrder) {
  Layout l(false, 3);
  l.content->Setup();
  // The last swatch moves to the front still carrying ID 2 and its old position, so Setup must
  // overwrite both from the new child order.
  l.swatch(2).SetSiblingIndex(0);
  l.Add(2);
  l.content->Setup();
  // Setup has to replace its lists. Appending would leave 3 + 5 = 8 entries, with stale ones in
  // front.
  ASSERT_EQ(l.content->rtChildren.size(), 5u);
  ASSERT_EQ(l.content->_pagePositions.size(), 5u);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(l.swatch(i).GetComponent<ColorInfo>()->ID, i);
    EXPECT_EQ(&l.content->rtChildren[i]->object(), &l.swatch(i));
    EXPECT_FLOAT_EQ(l.swatch(i).localPosition().x, -200 + 120.f * i);
  }
}

TEST(ScrollContent, EmptyContentOnlyMeasures) {
  Layout l(false, 0);
  l.content->Setup();
  EXPECT_TRUE(l.content->rtChildren.empty());
  EXPECT_TRUE(l.content->_pagePositions.empty());
  // There is no first swatch to measure, so the width stays 0.
  EXPECT_FLOAT_EQ(l.content->childWidth, 0);
}
