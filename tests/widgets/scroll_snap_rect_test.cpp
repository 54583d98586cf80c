// ScrollSnapRect on its own, in a small interface scene fed through Input as the backend feeds
// it: the set-up warnings, a vertical row, and the page icons following a drag.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/log.h"
#include "platform/core/pixel_texture.h"
#include "platform/gfx/sprite.h"
#include "platform/ui/button.h"
#include "platform/ui/scroll_rect.h"
#include "tests/platform/ui/ui_fixture.h"
#include "widgets/scroll_snap_rect.h"

using engine::RectTransform;
using engine::SceneObject;
using engine::Vec2;
using engine::test::UiScene;

namespace {
std::shared_ptr<engine::SpriteImage> Dot(int size) {
  return engine::SpriteImage::FromTexture(std::make_shared<engine::PixelTexture>(size, size), 1);
}

// A 600 x 400 row in the middle of a 1080 x 1920 screen (one unit a pixel) with `pages` pages.
struct Row {
  UiScene ui;
  engine::ScrollRect* scroll;
  RectTransform* content;
  ScrollSnapRect* snap;

  explicit Row(int pages, bool horizontal = true, bool vertical = false) {
    RectTransform& view = ui.Rect("Row", {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {600, 400});
    view.object().AddComponent<engine::Image>();
    scroll = &view.object().AddComponent<engine::ScrollRect>();
    scroll->horizontal = horizontal;
    scroll->vertical = vertical;
    scroll->inertia = false;
    scroll->movementType = engine::ScrollRect::MovementType::Unrestricted;
    content = &ui.Rect("Content", {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {0, 0}, &view.object());
    scroll->content = content;
    for (int i = 0; i < pages; ++i)
      ui.Box(("Page " + std::to_string(i)).c_str(), {}, {600, 400}, &content->object());
    snap = &view.object().AddComponent<ScrollSnapRect>();
  }
};
}  // namespace

TEST(ScrollSnapRect, SetupWarnings) {
  engine::SetLogEcho(false);
  {
    engine::LogCapture log;
    Row row(3, true, true);  // both directions: horizontal, with a warning
    row.snap->Setup();
    EXPECT_TRUE(log.Contains(
        "Confusing setting of horizontal/vertical direction. Default set to horizontal."));
    EXPECT_FLOAT_EQ(row.snap->pagePositions()[2].x, -600);
  }
  {
    engine::LogCapture log;
    Row row(3);
    row.snap->unselectedPage = Dot(20);
    row.snap->selectedPage = Dot(30);
    SceneObject* icons = row.ui.scene.CreateObject("Icons", row.ui.root);
    row.ui.Box("Icon 0", {}, {20, 20}, icons);
    row.ui.Box("Icon 1", {}, {20, 20}, icons);
    row.snap->pageSelectionIcons = icons;
    row.snap->Setup();  // two icons for three pages
    EXPECT_TRUE(log.Contains(
        "Different count of pages and selection icons - will not show page selection"));
    EXPECT_EQ(icons->child(0)->GetComponent<engine::Image>()->sprite, nullptr);

    row.ui.Rect("Not an image", {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {20, 20}, icons);
    row.snap->Setup();
    EXPECT_TRUE(log.Contains("Page selection icon at position 2 is missing Image component"));
    EXPECT_EQ(icons->child(0)->GetComponent<engine::Image>()->sprite, row.snap->selectedPage);
  }
  engine::SetLogEcho(true);
}

TEST(ScrollSnapRect, AVerticalRowPagesUpAndDown) {
  Row row(3, false, true);
  row.snap->Setup();
  // Page i at y = -(400 i - 600 + 200): 400, 0, -400; the content shows page i at -y.
  EXPECT_EQ(row.snap->pagePositions()[0], (Vec2{0, -400}));
  EXPECT_EQ(row.snap->pagePositions()[2], (Vec2{0, 400}));
  row.ui.Frames(40);
  EXPECT_EQ(row.content->anchoredPosition(), (Vec2{0, -400}));
  // A quick push upwards shows the next page.
  row.ui.Drag({540, 900}, {540, 1100}, 4);
  row.ui.Frames(40);
  EXPECT_EQ(row.snap->currentPage(), 1);
  EXPECT_NEAR(row.content->anchoredPosition().y, 0, 0.01);
}

TEST(ScrollSnapRect, IconsFollowTheDrag) {
  Row row(3);
  row.snap->unselectedPage = Dot(20);
  row.snap->selectedPage = Dot(30);
  SceneObject* icons = row.ui.scene.CreateObject("Icons", row.ui.root);
  for (int i = 0; i < 3; ++i)
    row.ui.Box(("Icon " + std::to_string(i)).c_str(), {}, {10, 10}, icons);
  row.snap->pageSelectionIcons = icons;
  row.snap->Setup();
  row.ui.Frames(40);
  auto icon = [&](int i) { return icons->child(i)->GetComponent<engine::Image>(); };
  EXPECT_EQ(icon(0)->sprite, row.snap->selectedPage);
  // A slow drag across two pages, still held: the icons light the page nearest now.
  row.ui.Drag({800, 960}, {-400, 960}, 60, /*release=*/false);
  EXPECT_EQ(row.snap->litPage(), 2);
  EXPECT_EQ(icon(2)->sprite, row.snap->selectedPage);
  EXPECT_EQ(icon(2)->object().GetComponent<RectTransform>()->sizeDelta(), (Vec2{30, 30}));
  EXPECT_EQ(icon(0)->sprite, row.snap->unselectedPage);
  EXPECT_EQ(icon(1)->sprite, row.snap->unselectedPage);
  engine::Input::QueueUp(1, {-400, 960});
  row.ui.Frames(40);
  EXPECT_EQ(row.snap->currentPage(), 2);
}

TEST(ScrollSnapRect, ButtonsThatOutliveTheRowDoNothing) {
  Row row(3);
  engine::Image& next = row.ui.Box("Next", {0, -700}, {200, 200});
  next.object().AddComponent<engine::Button>();
  row.snap->nextButton = &next.object();
  row.snap->Setup();
  row.snap->Setup();  // the row listens once, however often it is set up
  EXPECT_EQ(next.object().GetComponent<engine::Button>()->onClick.listenerCount(), 1u);
  row.ui.Frames(40);
  row.ui.Tap({540, 960 - 700});
  row.ui.Frames(40);
  EXPECT_EQ(row.snap->currentPage(), 1);

  row.ui.scene.Destroy(&row.snap->object());
  row.ui.Frames();
  EXPECT_EQ(next.object().GetComponent<engine::Button>()->onClick.listenerCount(), 0u);
  row.ui.Tap({540, 960 - 700});  // reaches no row that is gone
}
