// DynamicScrollView in the widget demo scene: the list built on enable, rebuilt from scratch,
// sized to its grid, and AddNewElement's slide to the bottom, with the buttons tapped as a
// finger taps them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/scene.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "tests/harness/harness.h"
#include "tests/widgets/widget_demo.h"
#include "widgets/dynamic_scroll_view.h"

namespace {

class DynamicList : public ::testing::Test {
protected:
  void Load(int items) {
    WidgetDemoOptions options;
    options.items = items;
    h = std::make_unique<harness::Harness>(
        [options](engine::Scene& s) { BuildWidgetDemoScene(s, options); });
    h->Step(2);
    content = h->Find("DynamicContent")->GetComponent<engine::RectTransform>();
    scroll = h->Find("DynamicList")->GetComponent<engine::ScrollRect>();
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (engine::SceneObject* c : content->object().children())
      out.push_back(c->name() + (c->activeSelf() ? "" : " (hidden)"));
    return out;
  }

  std::unique_ptr<harness::Harness> h;
  engine::RectTransform* content = nullptr;
  engine::ScrollRect* scroll = nullptr;
};

TEST_F(DynamicList, BuildsOnEnableAndRebuildsFromScratch) {
  Load(3);
  EXPECT_EQ(Names(), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(content->sizeDelta(), (engine::Vec2{400, 320}));  // 3 x 100 + 2 x 10
  engine::SceneObject* first = content->object().child(0);

  ASSERT_TRUE(h->Run("tap-object RebuildButton").ok);
  EXPECT_EQ(Names(), (std::vector<std::string>{"1", "2", "3"}));  // the old ones are gone
  EXPECT_NE(content->object().child(0), first);
  EXPECT_EQ(content->sizeDelta(), (engine::Vec2{400, 320}));

  ASSERT_TRUE(h->Run("tap-object AddItemButton\nframes 15").ok);
  EXPECT_EQ(Names(), (std::vector<std::string>{"1", "2", "3", "4"}));
  EXPECT_EQ(content->sizeDelta(), (engine::Vec2{400, 430}));
  // The grid placed the new item under the others.
  auto* fourth = content->object().child(3)->GetComponent<engine::RectTransform>();
  auto* third = content->object().child(2)->GetComponent<engine::RectTransform>();
  EXPECT_FLOAT_EQ(third->worldRect().y - fourth->worldRect().y, 110 * 0.5f);

  // A rebuild goes back to noOfItems.
  ASSERT_TRUE(h->Run("tap-object RebuildButton").ok);
  EXPECT_EQ(Names(), (std::vector<std::string>{"1", "2", "3"}));
}

TEST_F(DynamicList, AddNewElementSlidesToTheBottomIn0Point2Seconds) {
  Load(12);                                                  // 1310 units high in a 900-unit view
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);  // the top shows
  // A finger scrolls part of the way down first, and holds still before it lets go.
  h->Press(270, 600);
  for (int y = 590; y >= 520; y -= 10) h->Move(270, static_cast<float>(y));
  h->Step(20);
  h->Release(270, 520);
  h->Step(30);
  const float from = scroll->verticalNormalizedPosition();
  ASSERT_LT(from, 1);
  ASSERT_GT(from, 0);

  // Tapping Add: the first step of the slide runs at once, then one step a frame.
  ASSERT_TRUE(h->Run("tap-object AddItemButton").ok);
  EXPECT_EQ(content->sizeDelta().y, 1420);
  EXPECT_EQ(Names().back(), "13");
  h->Step(4);
  const float mid = scroll->verticalNormalizedPosition();
  EXPECT_GT(mid, 0.01f);
  EXPECT_LT(mid, from);
  h->Step(10);  // 0.2 s have passed
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-3);
  // The last item is at the bottom of the view.
  auto* last = content->object().child(12)->GetComponent<engine::RectTransform>();
  auto* view = h->Find("DynamicViewport")->GetComponent<engine::RectTransform>();
  EXPECT_NEAR(last->worldRect().y, view->worldRect().y, 1);
}

}  // namespace
