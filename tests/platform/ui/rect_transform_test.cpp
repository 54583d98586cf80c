// Rectangles from anchors, pivots and offsets on two screen sizes, and the bridge between
// anchored positions, the SceneObject transform and screen points.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/pixel_texture.h"
#include "platform/gfx/sprite.h"
#include "platform/tools/screen_rects.h"
#include "platform/ui/graphic.h"
#include "platform/ui/oriented_place.h"
#include "tests/platform/ui/ui_fixture.h"

using namespace engine;
using engine::test::UiScene;

namespace {
void ExpectRect(const Rect& r, float x, float y, float w, float h) {
  EXPECT_NEAR(r.x, x, 1e-3);
  EXPECT_NEAR(r.y, y, 1e-3);
  EXPECT_NEAR(r.width, w, 1e-3);
  EXPECT_NEAR(r.height, h, 1e-3);
}
}  // namespace

// The canvas is always 1920 units tall; its width follows the screen's shape.
TEST(RectTransform, AnchorsAndOffsetsOnTwoScreens) {
  struct Case {
    int w, h;
    float canvasWidth;
  };
  for (Case c : {Case{1080, 1920, 1080}, Case{720, 960, 1440}}) {
    SCOPED_TRACE(c.w);
    UiScene ui(c.w, c.h, 1920);
    ui.Frames();
    EXPECT_FLOAT_EQ(ui.canvas->scaleFactor(), c.h / 1920.f);
    ExpectRect(ui.rootRect->rect(), -c.canvasWidth / 2, -960, c.canvasWidth, 1920);

    // Stretched across the bottom with a 120-unit inset above the banner.
    RectTransform& gallery = ui.Rect("Gallery", {0, 0}, {1, 1}, {}, {});
    gallery.SetOffsetMin({0, 120});
    ExpectRect(gallery.rectInParent(), -c.canvasWidth / 2, -960 + 120, c.canvasWidth, 1800);
    EXPECT_EQ(gallery.offsetMax(), (Vec2{0, 0}));  // the top edge did not move

    // A 200 x 100 button hanging from the top-right corner, 10 units in.
    RectTransform& corner =
        ui.Rect("Corner", {1, 1}, {1, 1}, {-10, -10}, {200, 100}, nullptr, {1, 1});
    ExpectRect(corner.rectInParent(), c.canvasWidth / 2 - 210, 960 - 110, 200, 100);
    // Its world corners are screen pixels.
    const Rect screen = corner.worldRect();
    const float s = ui.canvas->scaleFactor();
    ExpectRect(screen, c.w - 210 * s, c.h - 110 * s, 200 * s, 100 * s);

    // A child spanning its parent's right half.
    RectTransform& half = ui.Rect("Half", {0.5f, 0}, {1, 1}, {}, {}, &gallery.object());
    ExpectRect(half.rectInParent(), 0, -900, c.canvasWidth / 2, 1800);
  }
}

TEST(RectTransform, OffsetsMoveOneCornerWithAnyPivot) {
  UiScene ui(1000, 1000, 1000);
  for (Vec2 pivot : {Vec2{0, 0}, Vec2{0.5f, 0.5f}, Vec2{1, 0.25f}}) {
    RectTransform& r = ui.Rect("R", {0.2f, 0.2f}, {0.8f, 0.8f}, {5, 7}, {10, 20}, nullptr, pivot);
    const Vec2 max = r.offsetMax();
    r.SetOffsetMin({-30, -40});
    EXPECT_NEAR(r.offsetMin().x, -30, 1e-4);
    EXPECT_NEAR(r.offsetMin().y, -40, 1e-4);
    EXPECT_NEAR(r.offsetMax().x, max.x, 1e-4);
    EXPECT_NEAR(r.offsetMax().y, max.y, 1e-4);
    r.SetOffsetMax({50, 60});
    EXPECT_NEAR(r.offsetMin().x, -30, 1e-4);
    // 0.6 of 1000 plus the two offsets.
    EXPECT_NEAR(r.size().x, 600 + 30 + 50, 1e-3);
    EXPECT_NEAR(r.size().y, 600 + 40 + 60, 1e-3);
  }
}

// Moving the object through its transform, or resizing the parent, keeps both views in step.
TEST(RectTransform, AnchoredPositionFollowsTransformAndParent) {
  UiScene ui(1000, 1000, 1000);
  RectTransform& panel = ui.Rect("Panel", {0, 0}, {0, 0}, {0, 0}, {400, 400}, nullptr, {0, 0});
  RectTransform& item = ui.Rect("Item", {1, 1}, {1, 1}, {-50, -50}, {20, 20}, &panel.object());
  EXPECT_EQ(item.object().localPosition(), (Vec3{350, 350, 0}));  // from the panel's pivot

  item.object().SetLocalPosition({100, 120, 0});
  EXPECT_EQ(item.anchoredPosition(), (Vec2{-300, -280}));

  panel.SetSizeDelta({600, 500});  // the top-right anchor moves; the item keeps its offset
  EXPECT_EQ(item.anchoredPosition(), (Vec2{-300, -280}));
  item.SyncWithAncestors();
  EXPECT_EQ(item.object().localPosition(), (Vec3{300, 220, 0}));

  // Reparenting with the world position kept reads the anchored position anew.
  const Vec3 world = item.object().position();
  item.object().SetParent(ui.root, true);
  item.Sync();
  EXPECT_NEAR(item.object().position().x, world.x, 1e-3);
  EXPECT_EQ(item.anchoredPosition(), (item.object().localPosition().xy() - Vec2{500, 500}));
}

TEST(RectTransform, ScreenPointToLocalPoint) {
  UiScene ui(540, 960, 1920);  // half scale: a canvas unit is half a pixel
  RectTransform& r = ui.Rect("R", {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 0}, {200, 200});
  r.object().SetLocalScale({2, 2, 1});
  ui.Frames();
  Vec2 local;
  // The centre of the screen is 100 units left of r's pivot: 50 of its scaled local units.
  ASSERT_TRUE(ScreenPointToLocalPointInRectangle(r, {270, 480}, local));
  EXPECT_NEAR(local.x, -50, 1e-3);
  EXPECT_NEAR(local.y, 0, 1e-3);
  EXPECT_TRUE(RectangleContainsScreenPoint(r, {270 + 50 + 40, 480}));
  EXPECT_FALSE(RectangleContainsScreenPoint(r, {270 - 60, 480}));
  // Seen edge-on, a rectangle has no local point for the screen.
  r.object().SetLocalEulerAngles({0, 90, 0});
  EXPECT_FALSE(RectangleContainsScreenPoint(r, {300, 480}));
}

// Scripts tap objects by name through the screen rectangle the toolkit reports.
TEST(RectTransform, ReportsScreenRectanglesToTheTools) {
  UiScene ui(540, 960, 1920);
  RectTransform& r = ui.Rect("Play", {0, 0}, {0, 0}, {100, 200}, {300, 100}, nullptr, {0, 0});
  ui.Frames();
  const auto rect = ScreenRects::Find(r.object());
  ASSERT_TRUE(rect);
  EXPECT_NEAR(rect->x, 50, 1e-3);
  EXPECT_NEAR(rect->y, 100, 1e-3);
  EXPECT_NEAR(rect->width, 150, 1e-3);
  EXPECT_FALSE(ScreenRects::Find(*ui.scene.CreateObject("World")));
}

// With a reference width the reference rectangle always fits: narrower screens than 9:16
// match its width (the canvas grows taller), wider ones its height (the canvas grows wider).
// A canvas that turns with the screen turns the reference on a landscape screen: a phone held
// either way has the same units per pixel.
TEST(Canvas, TheReferenceRectangleFitsEveryScreenShape) {
  struct Case {
    int w, h;
    float referenceWidth;
    bool turns;
    float scale, canvasWidth, canvasHeight;
  };
  const Case cases[] = {
      {1080, 1920, 1080, false, 1, 1080, 1920},                   // 9:16, the reference itself
      {1080, 2340, 1080, false, 1, 1080, 2340},                   // 19.5:9: width decides
      {540, 1170, 1080, false, 0.5f, 1080, 2340},                 // the same shape, smaller
      {1536, 2048, 1080, false, 2048 / 1920.f, 1440, 1920},       // 4:3 tablet: height decides
      {1920, 1080, 1080, false, 1080 / 1920.f, 3413.333f, 1920},  // landscape, not turned
      {1080, 2340, 0, false, 2340 / 1920.f, 886.154f, 1920},      // no reference width
      {1080, 2340, 1080, true, 1, 1080, 2340},                    // upright: as not turned
      {2340, 1080, 1080, true, 1, 2340, 1080},                    // turned: as upright
      {2048, 1536, 1080, true, 2048 / 1920.f, 1920, 1440},        // a turned tablet
      {2340, 1080, 0, true, 2340 / 1920.f, 1920, 886.154f},       // the long side spans 1920
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + (c.turns ? " turned" : ""));
    UiScene ui(c.w, c.h, 1920);
    ui.canvas->referenceWidth = c.referenceWidth;
    ui.canvas->turnsWithScreen = c.turns;
    ui.Frames();
    EXPECT_NEAR(ui.canvas->scaleFactor(), c.scale, 1e-5);
    ExpectRect(ui.rootRect->rect(), -c.canvasWidth / 2, -c.canvasHeight / 2, c.canvasWidth,
               c.canvasHeight);
    // The full-screen rectangle covers exactly the screen.
    ExpectRect(ui.rootRect->worldRect(), 0, 0, float(c.w), float(c.h));
  }
}

// An element placed for each shape of the screen takes the placement of the shape it meets,
// and keeps what was done to it in between: slid away before a turn, it is as far away from
// its new place after it, and back where it was when turned back.
TEST(OrientedPlace, TakesThePlacementOfTheScreensShapeAndKeepsItsOffset) {
  UiScene ui(1080, 1920, 1920);
  ui.canvas->referenceWidth = 1080;
  ui.canvas->turnsWithScreen = true;
  RectTransform& r = ui.Rect("Button", {0, 0}, {0, 0}, {}, {10, 10}, nullptr, {0, 0});
  auto& place = r.object().AddComponent<OrientedPlace>();
  place.portrait = {{0, 0}, {0, 0}, {0, 0}, {100, 200}, {176, 176}};
  place.landscape = {{1, 1}, {1, 1}, {1, 1}, {-12, -12}, {176, 176}};
  ui.Frames();
  ExpectRect(r.worldRect(), 100, 200, 176, 176);
  r.SetAnchoredPosition({100 - 176, 200});  // slid off by its width
  ui.Frames();
  ExpectRect(r.worldRect(), -76, 200, 176, 176);

  Screen::width = 1920;
  Screen::height = 1080;
  ui.Frames();
  ExpectRect(r.worldRect(), 1920 - 12 - 176 - 176, 1080 - 12 - 176, 176, 176);
  Screen::width = 1080;
  Screen::height = 1920;
  ui.Frames();
  ExpectRect(r.worldRect(), -76, 200, 176, 176);
}

// A cover image fills its rectangle in the sprite's proportions: the overflow is cropped from
// both sides evenly, never stretched.
TEST(Image, CoverCropsTheOverflowEvenly) {
  UiScene ui(1000, 1000, 1000);
  auto sprite = std::make_shared<SpriteImage>();
  sprite->texture = std::make_shared<PixelTexture>(200, 100, "wide");
  struct Case {
    Vec2 size;
    Vec2 uvMin, uvMax;
  };
  for (Case c : {Case{{100, 100}, {0.25f, 0}, {0.75f, 1}}, Case{{400, 100}, {0, 0.25f}, {1, 0.75f}},
                 Case{{200, 100}, {0, 0}, {1, 1}}}) {
    SCOPED_TRACE(c.size.x);
    RectTransform& rt = ui.Rect("Background", {0.5f, 0.5f}, {0.5f, 0.5f}, {}, c.size);
    auto& image = rt.object().AddComponent<Image>();
    image.sprite = sprite;
    image.coverAspect = true;
    ui.Frames();
    std::vector<UiQuad> quads;
    image.CollectQuads(quads, 1);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_NEAR(quads[0].uv[0].x, c.uvMin.x, 1e-5);
    EXPECT_NEAR(quads[0].uv[0].y, c.uvMin.y, 1e-5);
    EXPECT_NEAR(quads[0].uv[2].x, c.uvMax.x, 1e-5);
    EXPECT_NEAR(quads[0].uv[2].y, c.uvMax.y, 1e-5);
    // The quad still covers the whole rectangle.
    EXPECT_NEAR(quads[0].corners[2].x - quads[0].corners[0].x, c.size.x, 1e-3);
    ui.scene.Destroy(&rt.object());
  }
}
