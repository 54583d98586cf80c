// Draws a small user interface on the GPU and reads it back: sibling order, canvas-group
// alpha, a scroll viewport's clipping, text, and the number of draw calls; glyph atlases and
// nine-slice images.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/screen.h"
#include "platform/gfx/render_target.h"
#include "platform/gfx/sprite.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/font.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_renderer.h"
#include "tests/platform/gfx/gl_fixture.h"
#include "tests/platform/ui/ui_fixture.h"

using namespace engine;

namespace {
class UiRendererTest : public engine::testing::GfxTest {};

void ExpectNear(Color8 got, Color8 want, int tolerance = 6) {
  EXPECT_NEAR(got.r, want.r, tolerance);
  EXPECT_NEAR(got.g, want.g, tolerance);
  EXPECT_NEAR(got.b, want.b, tolerance);
}
}  // namespace

TEST_F(UiRendererTest, DrawsOrderAlphaMasksAndText) {
  constexpr int W = 240, H = 160;
  test::UiScene ui(W, H, H);  // one canvas unit per pixel, origin at the screen's centre
  RenderTarget target(W, H, "ui");
  RenderTarget::SetActive(&target);
  target.Clear(ColorF::Black());

  Image& panel = ui.Box("Panel", {0, 0}, {220, 140});
  panel.color = {0.2f, 0.3f, 0.8f, 1};
  Image& red = ui.Box("Red", {-60, 30}, {60, 50});
  red.color = {1, 0, 0, 1};
  // Half-transparent green over the red one, through a group's alpha.
  Image& green = ui.Box("Green", {-40, 30}, {60, 50});
  green.color = {0, 1, 0, 1};
  green.object().AddComponent<CanvasGroup>().SetAlpha(0.5f);

  // A scroll view whose yellow content pokes out of its viewport on the right.
  RectTransform& view = ui.Rect("View", {0.5f, 0.5f}, {0.5f, 0.5f}, {50, 30}, {80, 50});
  view.object().AddComponent<ScrollRect>();
  Image& item = ui.Box("Item", {40, 0}, {120, 30}, &view.object());
  item.color = {1, 1, 0, 1};

  Text& label = ui.Rect("Label", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -35}, {200, 50})
                    .object()
                    .AddComponent<Text>();
  label.text = "Colour me!";
  label.fontSize = 36;
  label.alignment = TextAnchor::MiddleCenter;
  ui.Frames();

  UiRenderer::Draw();
  PixelTexture pixels(W, H);
  ASSERT_TRUE(target.ReadPixels({0, 0, W, H}, pixels, 0, 0));
  const std::string path = engine::testing::WritePng(pixels, "ui_renderer", 2);
  std::printf("UI frame written to %s\n", path.c_str());

  const Vec2 c{W / 2.f, H / 2.f};
  auto at = [&](float x, float y) { return pixels.GetPixel(int(c.x + x), int(c.y + y)); };
  ExpectNear(at(-80, 30), {255, 0, 0, 255});     // red alone
  ExpectNear(at(-50, 30), {128, 128, 0, 255});   // green at half alpha over red
  ExpectNear(at(100, -60), {51, 77, 204, 255});  // the panel
  ExpectNear(at(60, 30), {255, 255, 0, 255});    // the item inside the viewport
  ExpectNear(at(100, 30), {51, 77, 204, 255});   // ... clipped beyond its right edge
  ExpectNear(pixels.GetPixel(2, 2), {0, 0, 0, 255});

  // Text covers some pixels of its line in white, when the font is installed.
  if (Font::Default()) {
    int white = 0;
    for (int x = 30; x < 210; ++x)
      for (int y = int(c.y - 50); y < int(c.y - 20); ++y)
        if (pixels.GetPixel(x, y).r > 200 && pixels.GetPixel(x, y).b > 200) ++white;
    EXPECT_GT(white, 100);
    EXPECT_EQ(label.Lines().size(), 1u);
  }
  // Untextured quads share one batch until the clip changes; text is one more.
  EXPECT_LE(UiRenderer::lastDrawCalls(), 4);

  // Hidden objects draw nothing.
  ui.root->SetActive(false);
  UiRenderer::Draw();
  EXPECT_EQ(UiRenderer::lastDrawCalls(), 0);
  RenderTarget::SetActive(nullptr);
}

TEST(Text, WrapsAtSpacesToFitItsWidth) {
  if (!Font::Default()) GTEST_SKIP() << "font not installed";
  test::UiScene ui(1000, 1000, 1000);
  Text& t =
      ui.Rect("T", {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {10000, 100}).object().AddComponent<Text>();
  t.text = "tap a picture\nto colour it";
  EXPECT_EQ(t.Lines(), (std::vector<std::string>{"tap a picture", "to colour it"}));
  t.object().GetComponent<RectTransform>()->SetSizeDelta({160, 100});
  for (const std::string& line : t.Lines()) EXPECT_EQ(line.find("  "), std::string::npos);
  EXPECT_GT(t.Lines().size(), 2u);
  t.text = "caf\xc3\xa9 \xe2\x82\xac";  // Latin-1 kept, beyond it shown as '?'
  t.wrap = false;
  EXPECT_EQ(t.Lines(), (std::vector<std::string>{"caf\xe9 ?"}));
}

TEST(Text, BakedHeightsAreStepsAboveTheSizeOnScreen) {
  const std::vector<std::pair<float, int>> cases = {
      {0, 4},   {3, 4},   {4, 4},   {5, 6},   {15.2f, 16}, {16, 16},   {17, 20},
      {31, 32}, {33, 40}, {64, 64}, {65, 80}, {127, 128},  {200, 128}, {39.9999f, 40},
  };
  for (auto [exact, baked] : cases) EXPECT_EQ(Font::BakedPixelHeight(exact), baked) << exact;
}

// A label whose scale animates (a shaken button) bakes a few atlas heights, not one per frame,
// and keeps its lines while it shakes.
TEST(Text, AScaleAnimationBakesAFewHeightsAndKeepsItsLines) {
  if (!Font::Default()) GTEST_SKIP() << "font not installed";
  test::UiScene ui(1080, 1920, 1920);
  Text& t = ui.Rect("T", {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {700, 300}).object().AddComponent<Text>();
  t.text = "No, only general ads, chosen without what this device is used for";
  t.fontSize = 46;
  ui.Frames();
  const std::vector<std::string> lines = t.Lines();
  ASSERT_GT(lines.size(), 1u);
  std::set<const PixelTexture*> atlases;
  for (int i = 0; i <= 60; ++i) {
    const float s = 0.7f + 0.01f * i;
    t.object().SetLocalScale({s, s, 1});
    std::vector<UiQuad> quads;
    t.CollectQuads(quads, 1);
    ASSERT_FALSE(quads.empty());
    atlases.insert(quads.front().texture.pixels());
    EXPECT_EQ(t.Lines(), lines) << "scale " << s;
  }
  EXPECT_LE(atlases.size(), 5u);
}

TEST(Text, AtlasesNotAskedForSinceTheLastTrimAreDropped) {
  std::string error;
  auto font = Font::Load(COLORBOOK_SOURCE_DIR "/assets/fonts/ComicNeue-Bold.otf", error);
  if (!font) font = Font::Load("/usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf", error);
  if (!font) GTEST_SKIP() << error;
  font->Glyph(24, 'a');
  font->Glyph(48, 'a');
  EXPECT_EQ(font->DropUnusedAtlases(), 0) << "both asked for since the start";
  font->Glyph(48, 'b');
  EXPECT_EQ(font->DropUnusedAtlases(), 1) << "24 went unused";
  EXPECT_EQ(font->bakedHeights(), 1u);
  EXPECT_GT(font->Glyph(24, 'a').advance, 0) << "baked again when asked for";
}

// A small height's atlas is only as tall as its glyphs, its uv rects still land on them, and
// as a drawn-only texture it gives back the same pixels after they were freed.
TEST(Text, AtlasesAreAsTallAsTheirGlyphsAndBakeAgainAfterBeingFreed) {
  std::string error;
  auto font = Font::Load(COLORBOOK_SOURCE_DIR "/assets/fonts/ComicNeue-Bold.otf", error);
  if (!font) font = Font::Load("/usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf", error);
  if (!font) GTEST_SKIP() << error;
  const PixelTexture& atlas = font->Atlas(24);
  EXPECT_EQ(atlas.width(), 512);
  EXPECT_LT(atlas.height(), 256);
  EXPECT_TRUE(atlas.drawnOnly());
  for (unsigned c : {unsigned{'A'}, unsigned{'g'}, 0xE9u}) {
    const GlyphQuad& g = font->Glyph(24, c);
    int covered = 0;
    for (float v = g.uvMin.y; v < g.uvMax.y; v += 1.f / atlas.height())
      for (float u = g.uvMin.x; u < g.uvMax.x; u += 1.f / atlas.width())
        covered += atlas.GetPixel(int(u * atlas.width()), int(v * atlas.height())).a > 128;
    EXPECT_GT(covered, 10) << "glyph " << c;
  }
  const std::vector<Color8> before(atlas.pixels().begin(), atlas.pixels().end());
  atlas.DropPixels();
  EXPECT_FALSE(atlas.hasPixels());
  EXPECT_TRUE(std::equal(
      before.begin(), before.end(), atlas.pixels().begin(),
      [](Color8 a, Color8 b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }));
}

// A sprite with a border draws as nine quads whose edges keep the border's size at any
// rectangle size; a border the art cannot hold leaves it one stretched quad.
TEST(Image, ABorderedSpriteIsANineSlice) {
  test::UiScene ui(1000, 1000, 1000);  // one canvas unit per pixel
  auto texture = std::make_shared<PixelTexture>(100, 80);
  auto sprite = SpriteImage::FromTexture(texture);
  sprite->border = {20, 10, 30, 25};  // left, bottom, right, top
  Image& image = ui.Box("Card", {0, 0}, {400, 300});
  image.sprite = sprite;
  ui.Frames();
  std::vector<UiQuad> quads;
  image.CollectQuads(quads, 1);
  ASSERT_EQ(quads.size(), 9u);
  const UiQuad& bottomLeft = quads.front();
  EXPECT_NEAR(bottomLeft.corners[3].x - bottomLeft.corners[0].x, 20, 1e-3f);
  EXPECT_NEAR(bottomLeft.corners[1].y - bottomLeft.corners[0].y, 10, 1e-3f);
  EXPECT_NEAR(bottomLeft.uv[2].x, 20.f / 100, 1e-5f);
  EXPECT_NEAR(bottomLeft.uv[2].y, 10.f / 80, 1e-5f);
  const UiQuad& topRight = quads.back();
  EXPECT_NEAR(topRight.corners[2].x - topRight.corners[1].x, 30, 1e-3f);
  EXPECT_NEAR(topRight.corners[1].y - topRight.corners[0].y, 25, 1e-3f);
  EXPECT_NEAR(topRight.uv[0].x, 70.f / 100, 1e-5f);
  EXPECT_NEAR(topRight.uv[0].y, 55.f / 80, 1e-5f);

  // Narrower than its borders: they shrink together and the middle column goes.
  image.rectTransform()->SetSizeDelta({25, 300});
  quads.clear();
  image.CollectQuads(quads, 1);
  ASSERT_EQ(quads.size(), 6u);
  EXPECT_NEAR(quads[0].corners[3].x - quads[0].corners[0].x, 10, 1e-3f);

  sprite->border = {60, 0, 60, 0};
  quads.clear();
  image.CollectQuads(quads, 1);
  EXPECT_EQ(quads.size(), 1u);
}
