// The interface's draw list: opaque plain panels drawn without blending keep their pixels and
// translucent ones still blend; quads no pixel of which would show are left out; the walk
// follows the scene's structure and activity from its cached tree.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/pixel_texture.h"
#include "platform/gfx/gpu_texture.h"
#include "platform/gfx/material.h"
#include "platform/gfx/render_target.h"
#include "platform/gfx/sprite.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/ui_renderer.h"
#include "tests/platform/gfx/gl_fixture.h"
#include "tests/platform/ui/ui_fixture.h"

using namespace engine;

namespace {
class UiDrawListTest : public engine::testing::GfxTest {};

// The vertices of the quads of one colour, in drawing order.
std::vector<Vertex> QuadsOf(const UiRenderer::DrawList& list, ColorF color) {
  std::vector<Vertex> out;
  for (size_t i = 0; i < list.vertices.size(); i += 4)
    if (list.vertices[i].color == color) out.push_back(list.vertices[i]);
  return out;
}

bool Drawn(ColorF color) {
  return !QuadsOf(UiRenderer::Build(), color).empty();
}

// The batch holding the list's quad number `quad`.
const UiRenderer::Batch* BatchOf(const UiRenderer::DrawList& list, uint32_t quad) {
  for (const UiRenderer::Batch& b : list.batches)
    if (quad * 6 >= b.firstIndex && quad * 6 < b.firstIndex + b.indexCount) return &b;
  return nullptr;
}
}  // namespace

// Colours as untextured panels (the lower rows) and as white sprites over them (the upper
// rows), the path every plain panel took before: opaque panels, drawn without blending, give
// the same bytes, whichever side of a byte's halfway point a colour lies; translucent ones
// still blend over the backdrop as before.
TEST_F(UiDrawListTest, OpaquePanelsKeepTheirPixelsAndTranslucentOnesStillBlend) {
  constexpr int W = 256, H = 8;
  const ColorF backdrop{0.2f, 0.4f, 0.8f, 1};  // clear of halfway points: the plain shader's
  auto white = std::make_shared<PixelTexture>(4, 4);
  white->Fill(Color8{255, 255, 255, 255});
  white->Apply();
  const auto whiteSprite = SpriteImage::FromTexture(white);
  RenderTarget target(W, H, "panels");
  // Column x shows (x + fraction) / 255 in red, the other fractions in green and blue, so each
  // run sweeps every byte. Colours near a byte's halfway point keep the unlit shader.
  struct Run {
    float fraction[3];
    float alpha;
    bool plainShader;
  };
  const Run runs[] = {
      {{0, 0.25f, 0.45f}, 1, true},     {{0.49f, 0.5f, 0.51f}, 1, false},
      {{0.55f, 0.75f, 0.98f}, 1, true}, {{0.3f, 0.123f, 0.777f}, 1, true},
      {{0, 0.45f, 0.5f}, 0.5f, false},  {{0.2f, 0.6f, 0.9f}, 0.95f, false},
  };
  for (const Run& run : runs) {
    SCOPED_TRACE(::testing::Message() << run.fraction[0] << " alpha " << run.alpha);
    test::UiScene ui(W, H, H);  // one canvas unit per pixel
    ui.Box("Backdrop", {0, 0}, {W, H}).color = backdrop;
    auto channel = [&](int x, int i) { return std::min(1.f, (x + run.fraction[i]) / 255); };
    for (int x = 0; x < W; ++x) {
      const ColorF c{channel(x, 0), channel(x, 1), channel(x, 2), run.alpha};
      const float left = x - W / 2.f + 0.5f;
      ui.Box("Plain", {left, -H / 4.f}, {1, H / 2.f}).color = c;
      Image& sprite = ui.Box("Sprite", {left, H / 4.f}, {1, H / 2.f});
      sprite.sprite = whiteSprite;
      sprite.color = c;
    }
    ui.Frames();
    const UiRenderer::DrawList list = UiRenderer::Build();
    ASSERT_EQ(list.vertices.size(), (1 + 2 * W) * 4u);
    EXPECT_EQ(BatchOf(list, 1)->opaque, run.alpha == 1);
    EXPECT_EQ(BatchOf(list, 1)->plainColor, run.plainShader);

    RenderTarget::SetActive(&target);
    target.Clear(ColorF::Black());
    UiRenderer::Draw();
    PixelTexture pixels(W, H);
    ASSERT_TRUE(target.ReadPixels({0, 0, W, H}, pixels, 0, 0));
    RenderTarget::SetActive(nullptr);
    int differing = 0;
    for (int x = 0; x < W; ++x) {
      const Color8 plain = pixels.GetPixel(x, 1), sprite = pixels.GetPixel(x, H - 2);
      differing +=
          plain.r != sprite.r || plain.g != sprite.g || plain.b != sprite.b || plain.a != sprite.a;
      const ColorF c{channel(x, 0), channel(x, 1), channel(x, 2), run.alpha};
      const ColorF blend = ColorF::Lerp(backdrop, c, run.alpha);
      EXPECT_NEAR(plain.r, blend.r * 255, 1.5) << x;
      EXPECT_NEAR(plain.g, blend.g * 255, 1.5) << x;
      EXPECT_NEAR(plain.b, blend.b * 255, 1.5) << x;
    }
    EXPECT_EQ(differing, 0);
  }
}

// Art under an opaque panel is not drawn, but stays on the GPU as if it were: a panel that
// hides a screen for a while must not make its art go and be fetched again when it leaves.
TEST_F(UiDrawListTest, ArtLeftOutUnderAPanelStaysOnTheGpu) {
  test::UiScene ui(64, 48, 48);
  auto art = std::make_shared<PixelTexture>(8, 8);
  art->Fill(Color8{200, 10, 10, 255});
  const std::vector<Color8> pixels(art->pixels().begin(), art->pixels().end());
  art->SetPixelSource([pixels] { return std::optional<std::vector<Color8>>(pixels); });
  auto extra = std::make_shared<PixelTexture>(8, 8);
  extra->SetPixelSource([pixels] { return std::optional<std::vector<Color8>>(pixels); });
  auto material = std::make_shared<Material>();
  material->SetTexture("_CustomTex", TextureRef(*extra));
  Image& tile = ui.Box("Tile", {0, 0}, {20, 20});
  tile.sprite = SpriteImage::FromTexture(art);
  tile.material = material;
  ui.Box("Card", {0, 0}, {64, 48});
  ui.Frames();
  RenderTarget target(64, 48, "screen");
  RenderTarget::SetActive(&target);
  for (uint64_t i = 0; i <= TextureCache::kIdleFrames; ++i) {
    UiRenderer::Draw();
    TextureCache::EndFrame();
  }
  RenderTarget::SetActive(nullptr);
  EXPECT_EQ(UiRenderer::Build().batches.size(), 1u) << "the card alone is drawn";
  EXPECT_TRUE(TextureCache::Holds(*art));
  EXPECT_TRUE(TextureCache::Holds(*extra));
}

// A quad is left out only when it cannot change a pixel; one drawn anyway is in the list.
TEST(UiDrawList, LeavesOutQuadsNoPixelOfWhichWouldShow) {
  const ColorF under{0, 1, 0, 1};
  struct Case {
    const char* name;
    std::function<void(test::UiScene&, Image& under)> setup;
    bool drawn;
  };
  const Case cases[] = {
      {"alone", [](test::UiScene&, Image&) {}, true},
      {"under a later opaque panel of its size",
       [](test::UiScene& ui, Image&) {
         ui.Box("Cover", {0, 0}, {100, 60});
       },
       false},
      {"under a larger one, as a child of the hidden panel's sibling",
       [](test::UiScene& ui, Image&) {
         Image& holder = ui.Box("Holder", {200, 200}, {10, 10});
         holder.color = ColorF::Clear();
         ui.Box("Cover", {-200, -200}, {300, 200}, &holder.object());
       },
       false},
      {"partly under a later opaque panel",
       [](test::UiScene& ui, Image&) {
         ui.Box("Cover", {10, 0}, {100, 60});
       },
       true},
      {"under a later translucent panel",
       [](test::UiScene& ui, Image&) {
         ui.Box("Cover", {0, 0}, {100, 60}).color = {1, 1, 1, 0.99f};
       },
       true},
      {"under a later panel faded by its group",
       [](test::UiScene& ui, Image&) {
         ui.Box("Cover", {0, 0}, {100, 60}).object().AddComponent<CanvasGroup>().SetAlpha(0.5f);
       },
       true},
      {"under a later sprite",
       [](test::UiScene& ui, Image&) {
         auto texture = std::make_shared<PixelTexture>(4, 4);
         ui.Box("Cover", {0, 0}, {100, 60}).sprite = SpriteImage::FromTexture(texture);
       },
       true},
      {"under a later opaque panel its mask cuts short",
       [](test::UiScene& ui, Image&) {
         RectTransform& mask = ui.Rect("Mask", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {60, 60});
         mask.object().AddComponent<RectMask>();
         ui.Box("Cover", {0, 0}, {100, 60}, &mask.object());
       },
       true},
      {"inside a turned opaque panel's box",
       [](test::UiScene& ui, Image&) {
         ui.Box("Cover", {0, 0}, {100, 100}).object().SetLocalEulerAngles({0, 0, 45});
       },
       true},
      {"over an earlier opaque panel",
       [](test::UiScene& ui, Image& u) {
         ui.Box("Below", {0, 0}, {300, 300});
         u.object().SetAsLastSibling();
       },
       true},
      {"off the screen",
       [](test::UiScene&, Image& u) {
         u.rectTransform()->SetAnchoredPosition({0, -400});
       },
       false},
      {"of no height",
       [](test::UiScene&, Image& u) {
         u.rectTransform()->SetSizeDelta({100, 0});
       },
       false},
      {"outside its mask",
       [](test::UiScene& ui, Image& u) {
         RectTransform& mask = ui.Rect("Mask", {0.5f, 0.5f}, {0.5f, 0.5f}, {150, 0}, {40, 40});
         mask.object().AddComponent<RectMask>();
         u.object().SetParent(&mask.object());
         u.rectTransform()->SetAnchoredPosition({-150, 0});
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::UiScene ui(400, 300, 300);  // one canvas unit per pixel, origin at the centre
    Image& hidden = ui.Box("Under", {0, 0}, {100, 60});
    hidden.color = under;
    c.setup(ui, hidden);
    ui.Frames();
    EXPECT_EQ(Drawn(under), c.drawn);
  }
}

// The walk comes from a tree built once per change of structure: turning objects on and off
// or fading them rebuilds nothing and still shows at once; new, moved and destroyed objects
// rebuild it and show in the next list.
TEST(UiDrawList, FollowsTheSceneWithoutRebuildingForActivity) {
  test::UiScene ui(400, 300, 300);
  const ColorF a{1, 0, 0, 1}, b{0, 0, 1, 1}, c{0, 1, 0, 1};
  Image& first = ui.Box("A", {-100, 0}, {50, 50});
  first.color = a;
  Image& second = ui.Box("B", {100, 0}, {50, 50});
  second.color = b;
  ui.Frames();
  ASSERT_TRUE(Drawn(a) && Drawn(b));
  const int builds = ui.canvas->tree().builds();

  second.object().SetActive(false);
  EXPECT_FALSE(Drawn(b));
  second.object().SetActive(true);
  second.SetEnabled(false);
  EXPECT_FALSE(Drawn(b));
  second.SetEnabled(true);
  auto& group = first.object().AddComponent<CanvasGroup>();
  const int afterGroup = ui.canvas->tree().builds();
  EXPECT_EQ(afterGroup, builds + 1) << "a component added";
  group.SetAlpha(0.5f);
  EXPECT_TRUE(Drawn({1, 0, 0, 0.5f}));
  group.SetAlpha(0);
  EXPECT_FALSE(Drawn({1, 0, 0, 0}));
  group.SetAlpha(1);
  EXPECT_EQ(ui.canvas->tree().builds(), afterGroup) << "activity and alpha rebuild nothing";

  // A new child of a drawn panel shows over it; a moved sibling changes the order.
  ui.Box("C", {0, 0}, {20, 20}, &first.object()).color = c;
  ui.Frames();
  UiRenderer::DrawList list = UiRenderer::Build();
  ASSERT_EQ(list.vertices.size(), 12u);
  EXPECT_EQ(list.vertices[0].color, a);
  EXPECT_EQ(list.vertices[4].color, c);
  EXPECT_EQ(list.vertices[8].color, b);
  second.object().SetAsFirstSibling();
  list = UiRenderer::Build();
  ASSERT_EQ(list.vertices.size(), 12u);
  EXPECT_EQ(list.vertices[0].color, b);

  ui.scene.Destroy(&first.object());
  ui.Frames();
  EXPECT_FALSE(Drawn(a));
  EXPECT_FALSE(Drawn(c));
  EXPECT_TRUE(Drawn(b));
  EXPECT_GT(ui.canvas->tree().builds(), afterGroup);
}
