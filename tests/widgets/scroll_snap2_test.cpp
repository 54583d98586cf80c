// ScrollSnap2 in the widget demo scene, driven by finger gestures through the real event path:
// drag and flick thresholds, multi-cell drags, the ends with and without wrapping, touches
// blocked while a snap runs, element operations and jumps.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/scene.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/layout.h"
#include "platform/ui/rect_transform.h"
#include "tests/harness/harness.h"
#include "tests/widgets/widget_demo.h"
#include "widgets/scroll_snap2.h"

namespace {

// The row's middle line in window pixels (the window is 540 x 960, half the canvas units).
constexpr float kRowY = 200;
constexpr int kSnapFrames = 14;  // 200 ms at 60 frames a second, and a little more

class SnapRow : public ::testing::Test {
protected:
  void Load(WidgetDemoOptions options = {}) {
    h = std::make_unique<harness::Harness>(
        [options](engine::Scene& s) { BuildWidgetDemoScene(s, options); });
    h->Step(2);
    snap = h->Find("SnapList")->GetComponent<ScrollSnap2>();
    group = h->Find("SnapList")->GetComponent<engine::CanvasGroup>();
    content = h->Find("SnapContent")->GetComponent<engine::RectTransform>();
    ASSERT_TRUE(snap && group && content);
  }
  // A finger on the row: down at xs[0], one frame at each later x, up at the last one.
  void Finger(const std::vector<float>& xs) {
    h->Press(xs.front(), kRowY);
    for (size_t i = 1; i < xs.size(); ++i) h->Move(xs[i], kRowY);
    h->Release(xs.back(), kRowY);
  }
  float X() const { return content->anchoredPosition().x; }
  std::string FirstCell() const { return content->object().child(0)->name(); }

  std::unique_ptr<harness::Harness> h;
  ScrollSnap2* snap = nullptr;
  engine::CanvasGroup* group = nullptr;
  engine::RectTransform* content = nullptr;
};

// A slow drag from `from` by `pixels` (left when positive) in steps below the flick speed
// (1 pixel per millisecond is 16.7 pixels a frame).
std::vector<float> SlowDrag(float from, float pixels) {
  std::vector<float> xs{from};
  const int steps = static_cast<int>(std::abs(pixels) / 10) + 1;
  for (int i = 1; i <= steps; ++i) xs.push_back(from - pixels * i / steps);
  return xs;
}

TEST_F(SnapRow, DragsAndFlicksChooseTheCell) {
  // Cells are 300 units (150 window pixels); three are in view, so the last index is 3.
  struct Case {
    const char* what;
    int start;
    bool wrap;
    std::vector<float> finger;
    int cell;     // cellIndex at rest
    int current;  // CurrentIndex at rest
    const char* firstCell;
  };
  // Out 30 pixels and slowly back to 6 (4 %) or 9 (6 %) pixels from the press.
  const std::vector<float> back4{470, 458, 446, 440, 446, 452, 458, 464};
  const std::vector<float> back6{470, 458, 446, 440, 446, 452, 458, 461};
  const Case cases[] = {
      {"slow, 4 % of a cell: springs back", 0, false, back4, 0, 0, "Cell 0"},
      {"slow, 6 % of a cell: one on", 0, false, back6, 1, 1, "Cell 0"},
      {"flick under a cell: exactly one on", 0, false, {300, 260}, 1, 1, "Cell 0"},
      {"flick to the right: one back", 2, false, {300, 340}, 1, 1, "Cell 0"},
      {"slow 2.04 cells: two on", 0, false, SlowDrag(480, 306), 2, 2, "Cell 0"},
      {"slow 2.3 cells: three on", 0, false, SlowDrag(480, 345), 3, 3, "Cell 0"},
      {"past the first cell: stops at 0", 0, false, SlowDrag(100, -300), 0, 0, "Cell 0"},
      {"past the last cell: stops at 3", 3, false, {300, 260}, 3, 3, "Cell 0"},
      {"wrap before the first: the last comes to the front", 0, true, {300, 340}, 0, 5, "Cell 5"},
      {"wrap after the last: the first goes to the back", 3, true, {300, 260}, 3, 4, "Cell 1"},
      {"wrap, two cells back at once", 0, true, SlowDrag(100, -306), 0, 4, "Cell 4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WidgetDemoOptions options;
    options.startingIndex = c.start;
    options.wrapAround = c.wrap;
    Load(options);
    ASSERT_FLOAT_EQ(X(), -300.f * c.start);
    std::vector<int> released;
    snap->onRelease.AddListener([&](int i) { released.push_back(i); });
    Finger(c.finger);
    h->Step(kSnapFrames);
    EXPECT_EQ(snap->cellIndex, c.cell);
    EXPECT_EQ(snap->CurrentIndex(), c.current);
    EXPECT_EQ(FirstCell(), c.firstCell);
    EXPECT_FLOAT_EQ(X(), -300.f * c.cell);  // a whole cell at the left edge
    EXPECT_FALSE(snap->isLerping());
    EXPECT_TRUE(group->blocksRaycasts);
    // A spring back chooses no target; every other release reports one.
    EXPECT_EQ(released.size(), c.finger == back4 ? 0u : 1u);
  }
}

TEST_F(SnapRow, TheSnapIsALinearSlideThatBlocksTouches) {
  Load();
  Finger({300, 260});  // a flick: content at -80, on to -300
  const float released = X();
  EXPECT_NEAR(released, -80, 0.01);
  EXPECT_TRUE(snap->isLerping());
  EXPECT_FALSE(group->blocksRaycasts);
  h->Step(6);  // 100 of 200 ms
  EXPECT_NEAR(X(), released + (-300 - released) * 0.5f, 1);
  // A finger on the moving row reaches nothing: the row goes on to its target.
  Finger(SlowDrag(480, 200));
  h->Step(kSnapFrames);
  EXPECT_EQ(snap->cellIndex, 1);
  EXPECT_FLOAT_EQ(X(), -300);
  EXPECT_TRUE(group->blocksRaycasts);
  // The label shows the index once the snap is over.
  EXPECT_EQ(h->Field("SnapIndex", "Text", "text"), "Index 1");
}

TEST_F(SnapRow, JumpsSnapsAndTheButtons) {
  Load();
  std::vector<int> released;
  snap->onRelease.AddListener([&](int i) { released.push_back(i); });
  snap->MoveToIndex(2);
  EXPECT_FLOAT_EQ(X(), -600);  // at once
  // Out of range: the index stays, is reported, and the row re-aligns on it.
  content->SetAnchoredPosition({-640, content->anchoredPosition().y});
  snap->MoveToIndex(4);
  snap->MoveToIndex(-1);
  EXPECT_EQ(released, (std::vector<int>{2, 2, 2}));
  EXPECT_EQ(snap->cellIndex, 2);
  EXPECT_FLOAT_EQ(X(), -600);

  snap->SnapToIndex(1);
  EXPECT_FLOAT_EQ(X(), -600);  // animated: nothing moved yet
  h->Step(kSnapFrames);
  EXPECT_FLOAT_EQ(X(), -300);
  ASSERT_TRUE(h->Run("tap-object SnapNextButton\nwait 0.3\ntap-object SnapNextButton\n"
                     "wait 0.3\ntap-object SnapNextButton\nwait 0.3")
                  .ok);
  EXPECT_EQ(snap->cellIndex, 3);  // the third tap stops at the last index
  ASSERT_TRUE(h->Run("tap-object SnapPrevButton\nwait 0.3").ok);
  EXPECT_EQ(snap->cellIndex, 2);
  EXPECT_EQ(snap->actualIndex, 2);
}

TEST_F(SnapRow, ElementsComeAndGoAtEitherEnd) {
  Load();
  engine::Scene& scene = h->scene();
  auto cell = [&](const char* name) {
    engine::SceneObject* o = scene.CreateObject(name);
    o->AddComponent<engine::RectTransform>();
    return o;  // no LayoutElement: the list gives it one
  };
  auto width = [&] { return content->rect().width; };

  snap->PushLayoutElement(cell("Pushed"));
  EXPECT_EQ(snap->LayoutElementCount(), 7);
  EXPECT_FLOAT_EQ(width(), 2100);
  EXPECT_EQ(content->object().child(6)->name(), "Pushed");
  EXPECT_EQ(snap->CalculateMaxIndex(), 4);

  // At the front: the cell index and the content shift by one, so the view does not jump.
  snap->UnshiftLayoutElement(cell("Unshifted"));
  EXPECT_EQ(FirstCell(), "Unshifted");
  EXPECT_EQ(snap->cellIndex, 1);
  EXPECT_FLOAT_EQ(X(), -300);
  EXPECT_FLOAT_EQ(width(), 2400);

  snap->ShiftLayoutElement();
  EXPECT_EQ(snap->cellIndex, 0);
  EXPECT_FLOAT_EQ(X(), 0);
  EXPECT_FLOAT_EQ(width(), 2100);
  h->Step();
  EXPECT_EQ(FirstCell(), "Cell 0");

  // Popping while at the last index steps back one.
  snap->MoveToIndex(4);
  snap->PopLayoutElement();
  EXPECT_EQ(snap->cellIndex, 3);
  EXPECT_FLOAT_EQ(width(), 1800);
  h->Step();
  EXPECT_EQ(snap->LayoutElementCount(), 6);
  EXPECT_EQ(content->object().child(5)->name(), "Cell 5");
  // Two pops in one frame remove two elements.
  snap->PopLayoutElement();
  snap->PopLayoutElement();
  h->Step();
  EXPECT_EQ(snap->LayoutElementCount(), 4);

  // The list still pages by finger afterwards.
  snap->MoveToIndex(0);
  Finger({300, 260});
  h->Step(kSnapFrames);
  EXPECT_EQ(snap->cellIndex, 1);
}

}  // namespace
