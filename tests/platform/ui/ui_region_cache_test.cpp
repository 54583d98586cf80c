// Regions of the interface that stand still (an opaque bar and what is drawn over it) come from
// a copy of their pixels: the same bytes as drawing them, over a scene that changes under them,
// and drawn again as soon as anything in them changes.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/pixel_texture.h"
#include "platform/gfx/material.h"
#include "platform/gfx/render_target.h"
#include "platform/gfx/sprite.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/ui_renderer.h"
#include "tests/platform/gfx/gl_fixture.h"
#include "tests/platform/ui/ui_fixture.h"

using namespace engine;

namespace {
constexpr int W = 120, H = 80;

// A bar along the bottom with a sprite button and a label-like panel over it, above a
// scene whose colour changes every frame.
struct BarScene {
  test::UiScene ui{W, H, H};  // one canvas unit per pixel, origin at the centre
  RenderTarget screen{W, H, "screen"};
  std::shared_ptr<PixelTexture> art = std::make_shared<PixelTexture>(8, 8);
  std::shared_ptr<Material> tint = std::make_shared<Material>();
  Image* bar;
  Image* button;
  Image* mark;
  int frame = 0;

  BarScene() {
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x)
        art->SetPixel(x, y,
                      Color8{uint8_t(30 * x), uint8_t(30 * y), 200, uint8_t(x < 4 ? 255 : 90)});
    art->Apply();
    bar = &ui.Box("Bar", {0, -25}, {W, 30});
    bar->color = {1, 238 / 255.f, 193 / 255.f, 1};
    button = &ui.Box("Button", {-30, -25}, {24, 24}, &bar->object());
    button->sprite = SpriteImage::FromTexture(art);
    button->material = tint;
    button->rectTransform()->SetAnchoredPosition({-30, 0});
    mark = &ui.Box("Mark", {20, 0}, {30, 10}, &bar->object());
    mark->color = {0.2f, 0.5f, 0.1f, 0.6f};
  }
  ~BarScene() { RenderTarget::SetActive(nullptr); }

  // One frame: the scene under the interface, then the interface; returns its pixels.
  PixelTexture Draw() {
    ui.Frames();
    RenderTarget::SetActive(&screen);
    const float shade = float(++frame % 5) / 5;
    screen.Clear({shade, 1 - shade, 0.5f, 1});
    UiRenderer::Draw();
    PixelTexture pixels(W, H);
    EXPECT_TRUE(screen.ReadPixels({0, 0, W, H}, pixels, 0, 0));
    RenderTarget::SetActive(nullptr);
    return pixels;
  }
};

int Differing(const PixelTexture& a, const PixelTexture& b) {
  int n = 0;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const Color8 p = a.GetPixel(x, y), q = b.GetPixel(x, y);
      n += p.r != q.r || p.g != q.g || p.b != q.b || p.a != q.a;
    }
  return n;
}

class UiRegionCacheTest : public engine::testing::GfxTest {
protected:
  void SetUp() override {
    GfxTest::SetUp();
    UiRenderer::ForgetCopiedRegions();
  }
};
}  // namespace

// Plays frames of a bar scene, changed after `settle` frames, and gives each frame's pixels
// with the number of regions the frame copied. With forget the cache starts empty at each
// frame: everything is drawn.
struct Played {
  std::vector<PixelTexture> frames;
  std::vector<int> copied;
};
Played Play(int settle, int after, const std::function<void(BarScene&)>& change, bool forget) {
  UiRenderer::ForgetCopiedRegions();
  BarScene s;
  Played p;
  for (int i = 0; i < settle + after; ++i) {
    if (i == settle && change) change(s);
    if (forget) UiRenderer::ForgetCopiedRegions();
    p.frames.push_back(s.Draw());
    p.copied.push_back(UiRenderer::lastRegionsCopied());
  }
  return p;
}

// Drawn twice, then copied: each frame's pixels are those of drawing everything, scene
// included, whose colour changes under the bar.
TEST_F(UiRegionCacheTest, AStillRegionIsCopiedWithTheSamePixels) {
  const Played cached = Play(8, 0, nullptr, false);
  EXPECT_EQ(cached.copied, (std::vector<int>{0, 0, 1, 1, 1, 1, 1, 1}));
  EXPECT_EQ(UiRenderer::lastDrawCalls(), 1) << "one copy in place of the bar's batches";
  const Played drawn = Play(8, 0, nullptr, true);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(Differing(drawn.frames[i], cached.frames[i]), 0) << i;
}

// A change inside the region draws it anew at once, and the copy follows when it stands still
// again; what is never still, or reaches outside it, is always drawn.
TEST_F(UiRegionCacheTest, AnythingThatChangesTheRegionDrawsItAgain) {
  struct Case {
    const char* name;
    std::function<void(BarScene&)> change;
    bool stillAfter;  // whether the region stands still from then on
  };
  const Case cases[] = {
      {"a colour",
       [](BarScene& s) {
         s.mark->color = {0.9f, 0.1f, 0.1f, 0.6f};
       },
       true},
      {"a move",
       [](BarScene& s) {
         s.button->rectTransform()->SetAnchoredPosition({-28, 1});
       },
       true},
      {"a fade", [](BarScene& s) { s.button->object().AddComponent<CanvasGroup>().SetAlpha(0.5f); },
       true},
      {"hidden", [](BarScene& s) { s.mark->object().SetActive(false); }, true},
      {"the art's pixels",
       [](BarScene& s) {
         s.art->SetPixel(1, 1, Color8{255, 0, 0, 255});
         s.art->Apply();
       },
       true},
      {"a material's parameter",
       [](BarScene& s) {
         s.tint->SetColor("_Color", {1, 0.5f, 0.5f, 1});
       },
       true},
      {"a quad reaching out of the bar",
       [](BarScene& s) {
         s.mark->rectTransform()->SetSizeDelta({30, 40});
       },
       false},
      {"a render target's texture",
       [](BarScene& s) {
         static RenderTarget live(4, 4, "live");
         auto& raw =
             s.ui.Rect("Live", {0.5f, 0.5f}, {0.5f, 0.5f}, {40, 0}, {10, 10}, &s.bar->object())
                 .object()
                 .AddComponent<RawImage>();
         raw.texture = TextureRef(live);
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Played cached = Play(4, 4, c.change, false);
    const std::vector<int> copied(cached.copied.begin() + 4, cached.copied.end());
    EXPECT_EQ(cached.copied[3], 1) << "copied before the change";
    EXPECT_EQ(copied, c.stillAfter ? (std::vector<int>{0, 0, 1, 1}) : (std::vector<int>(4, 0)));
    EXPECT_GT(Differing(cached.frames[4], cached.frames[3]), 0) << "the change shows at once";
    const Played drawn = Play(4, 4, c.change, true);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(Differing(drawn.frames[i], cached.frames[i]), 0) << i;
  }
}
