// Toggle notifications, grid layout, the state animator and the animation helpers.
#include <gtest/gtest.h>

#include "platform/anim/animations.h"
#include "platform/ui/animator.h"
#include "platform/ui/layout.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_animations.h"
#include "tests/platform/ui/ui_fixture.h"

using namespace engine;
using engine::test::UiScene;

// Drives one toggle by code and by taps and records each value its listener receives, so a
// repeated or silent change shows up as an extra entry in seen.
TEST(Toggle, NotifiesOnlyWhenTheValueChanges) {
  UiScene ui(1000, 1000, 1000);
  Image& box = ui.Box("Sound", {0, 0}, {100, 100});
  Image& check = ui.Box("Check", {0, 0}, {50, 50}, &box.object());
  // The check mark covers the tapped point, so it is taken out of ray casting and the press lands
  // on the box that holds the Toggle.
  check.raycastTarget = false;
  auto& toggle = box.object().AddComponent<Toggle>();
  toggle.graphic = &check;
  std::vector<bool> seen;
  toggle.onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
  ui.Frames();

  toggle.SetIsOn(true);  // already on
  EXPECT_TRUE(seen.empty());
  toggle.SetIsOnWithoutNotify(false);
  EXPECT_TRUE(seen.empty());
  EXPECT_FALSE(check.enabled());  // the off look
  // The silent call left the toggle off, so the two taps turn it on and then off again, which
  // gives {true, false}.
  ui.Tap({500, 500});
  ui.Tap({500, 500});
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
  // The second tap already left it off, so this adds no third entry.
  toggle.SetIsOn(false);
  EXPECT_EQ(seen.size(), 2u);
}

TEST(GridLayoutGroup, SevenItemsInThreeColumnsMakeThreeRows) {
  UiScene ui(1000, 2000, 2000);
  // Stretched across the parent's width with the pivot at the top centre, so in the children's
  // coordinates x runs from -500 to 500 and y goes down from 0.
  RectTransform& content = ui.Rect("Content", {0, 1}, {1, 1}, {}, {0, 1000}, nullptr, {0.5f, 1});
  auto& grid = content.object().AddComponent<GridLayoutGroup>();
  grid.cellSize = {300, 300};
  grid.spacing = {20, 20};
  grid.padding = {10, 10, 10, 30};
  grid.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  grid.constraintCount = 3;
  grid.childAlignment = TextAnchor::UpperCenter;
  std::vector<RectTransform*> items;
  for (int i = 0; i < 8; ++i)
    items.push_back(&ui.Rect("Item", {}, {}, {}, {10, 10}, &content.object()));
  // Eight items are made but this one opts out, which leaves the seven that the shape and height
  // below are worked out for.
  items[7]->object().AddComponent<LayoutElement>().ignoreLayout = true;
  ui.Frames();

  int columns = 0, rows = 0;
  grid.GridShape(7, columns, rows);
  EXPECT_EQ(columns, 3);
  EXPECT_EQ(rows, 3);
  EXPECT_EQ(grid.PreferredSize().y, 10 + 3 * 300 + 2 * 20 + 30);
  // 3 cells of 300 and 2 gaps of 20 (940) centred in the 1000-wide content.
  const Vec2 first = items[0]->rectInParent().min(), last = items[6]->rectInParent().min();
  // The left edge is -500 + (1000 - 940) / 2 = -470.
  EXPECT_NEAR(first.x, -470, 1e-3);
  EXPECT_NEAR(first.y, -10 - 300, 1e-3);
  EXPECT_NEAR(last.x, -470, 1e-3);  // the seventh starts the third row
  EXPECT_NEAR(last.y, -10 - 3 * 300 - 2 * 20, 1e-3);
  EXPECT_EQ(items[4]->size(), (Vec2{300, 300}));
  EXPECT_EQ(items[7]->size(), (Vec2{10, 10}));  // ignored by the layout

  // A deactivated item gives its cell to the next one.
  items[0]->object().SetActive(false);
  ui.Frames();
  // Item 1 moves from the second column, at -470 + 320 = -150, to the first.
  EXPECT_NEAR(items[1]->rectInParent().min().x, -470, 1e-3);
}

// At least the minimum of columns, more where they fit; the group's height follows the rows.
TEST(GridLayoutGroup, MinColumnCountFitsTheColumnsToTheWidthAndTheHeightToTheRows) {
  struct Case {
    int width;
    int columns;
  };
  // Each column needs 320 + 24, and the last one no gap: at 1440 that is (1440 - 48 + 24) / 344 =
  // 4.1, so 4 columns. At 500 just one fits, and the minimum of 3 holds.
  for (Case c : {Case{1080, 3}, Case{1440, 4}, Case{2340, 6}, Case{500, 3}}) {
    SCOPED_TRACE(c.width);
    UiScene ui(c.width, 1920, 1920);
    RectTransform& content = ui.Rect("Content", {0, 1}, {1, 1}, {}, {0, 10}, nullptr, {0.5f, 1});
    auto& grid = content.object().AddComponent<GridLayoutGroup>();
    grid.cellSize = {320, 320};
    grid.spacing = {24, 24};
    grid.padding = {24, 24, 24, 24};
    grid.constraint = GridLayoutGroup::Constraint::MinColumnCount;
    grid.constraintCount = 3;
    grid.fitsHeightToRows = true;
    for (int i = 0; i < 17; ++i) ui.Rect("Tile", {}, {}, {}, {10, 10}, &content.object());
    ui.Frames();
    int columns = 0, rows = 0;
    grid.GridShape(17, columns, rows);
    EXPECT_EQ(columns, c.columns);
    // Rounds up, so a partly filled row counts: 17 tiles in 3 columns make 6 rows.
    EXPECT_EQ(rows, (17 + c.columns - 1) / c.columns);
    // 48 is the top and bottom padding; 6 rows give 48 + 1920 + 120 = 2088.
    EXPECT_EQ(content.size().y, 48 + rows * 320 + (rows - 1) * 24);
  }
}

TEST(Animator, BoolParametersMoveSmoothlyToTheirStates) {
  UiScene ui(1000, 1000, 1000);
  Image& icon = ui.Box("Brush", {0, 0}, {100, 100});
  auto& anim = icon.object().AddComponent<Animator>();
  anim.states = {{"Normal", {1, 1, 1}, ColorF::White()},
                 {"Selected", {1.2f, 1.2f, 1}, ColorF{1, 0.8f, 0.8f, 1}}};
  anim.transitionDuration = 0.2f;
  ui.Frames();

  anim.SetBool("Normal", true);
  anim.SetBool("Selected", true);  // the latest state wins
  EXPECT_TRUE(anim.GetBool("Selected"));
  EXPECT_FALSE(anim.GetBool("Normal"));
  ui.Frames(6);  // half-way
  const float mid = icon.object().localScale().x;
  EXPECT_GT(mid, 1.0f);
  EXPECT_LT(mid, 1.2f);
  // At 60 frames a second the 0.2 s transition takes 12 frames, so 16 in total are past its end.
  ui.Frames(10);
  EXPECT_NEAR(icon.object().localScale().x, 1.2f, 1e-5);
  EXPECT_EQ(icon.stateTint, (ColorF{1, 0.8f, 0.8f, 1}));
  EXPECT_EQ(icon.color, ColorF::White());  // the game's colour is left alone

  anim.SetBool("Normal", true);
  ui.Frames(20);
  EXPECT_NEAR(icon.object().localScale().x, 1.0f, 1e-5);
  EXPECT_FALSE(anim.GetBool("Unknown"));
}

TEST(UiAnimations, AnchoredPositionAndAlpha) {
  UiScene ui(1000, 1000, 1000);
  RectTransform& dialog = ui.Rect("Dialog", {0.5f, 1}, {0.5f, 1}, {0, 500}, {400, 300});
  Image& img = dialog.object().AddComponent<Image>();
  bool done = false;
  AnimateAnchoredY(&dialog, -80, 0.4f, Ease::OutBounce).OnComplete([&] { done = true; });
  AnimateAlpha(&img, 0, 0.4f);
  // 12 frames are about 0.2 s of the 0.4 s; the 14 after them pass the end at frame 24.
  ui.Frames(12);
  EXPECT_FALSE(done);
  ui.Frames(14);
  EXPECT_TRUE(done);
  EXPECT_EQ(dialog.anchoredPosition(), (Vec2{0, -80}));
  EXPECT_EQ(img.color.a, 0);
  // Destroying the element ends its animations quietly.
  AnimateAnchoredPosition(&dialog, {100, 100}, 1);
  ui.scene.Destroy(&dialog.object());
  // Three frames are far short of the 1 s animation, so a count of zero comes from the destruction
  // and not from the animation running out.
  ui.Frames(3);
  EXPECT_EQ(Animations::activeCount(), 0u);
}
