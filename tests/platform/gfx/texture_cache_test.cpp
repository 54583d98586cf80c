// The texture cache: uploads follow versions, and drawn-only textures live on the GPU alone,
// their pixels coming back from their source when a copy must be made again.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "platform/gfx/gpu_texture.h"
#include "platform/gfx/graphics.h"
#include "platform/gfx/render_target.h"
#include "tests/platform/gfx/gl_fixture.h"

namespace engine {
namespace {

using TextureCacheTest = testing::GfxTest;

constexpr Color8 kRed{255, 0, 0, 255};
constexpr Color8 kGreen{0, 255, 0, 255};

Color8 Shown(const PixelTexture& texture) {
  RenderTarget t(2, 2);
  Graphics::Blit(texture, t);
  PixelTexture out(2, 2);
  EXPECT_TRUE(t.ReadPixels({0, 0, 2, 2}, out, 0, 0));
  return out.GetPixel(1, 1);
}

TEST_F(TextureCacheTest, DrawnOnlyTexturesGiveUpTheirPixelsAndGetThemBackWhenForgotten) {
  int decodes = 0;
  PixelTexture art(2, 2, "art");
  art.Fill(kRed);
  art.SetPixelSource([&]() -> std::optional<std::vector<Color8>> {
    ++decodes;
    return std::vector<Color8>(4, kRed);
  });
  art.DropPixels();  // as loaded: nothing in memory until it is first drawn
  EXPECT_EQ(Shown(art), kRed);
  EXPECT_EQ(decodes, 1);
  EXPECT_FALSE(art.hasPixels()) << "uploaded, so the CPU copy went";
  EXPECT_EQ(Shown(art), kRed);
  EXPECT_EQ(decodes, 1) << "drawing again uses the GPU copy";
  TextureCache::Forget(art);  // as a context loss would
  EXPECT_EQ(Shown(art), kRed);
  EXPECT_EQ(decodes, 2);
}

// Copies of drawn-only textures that no frame drew for a while go; ordinary ones and those
// still drawn stay.
TEST_F(TextureCacheTest, IdleDrawnOnlyCopiesAreDroppedAndComeBackWhenDrawn) {
  int decodes = 0;
  auto drawnOnly = [&decodes](Color8 c) {
    auto t = std::make_unique<PixelTexture>(2, 2);
    t->Fill(c);
    t->SetPixelSource([&decodes, c]() -> std::optional<std::vector<Color8>> {
      ++decodes;
      return std::vector<Color8>(4, c);
    });
    return t;
  };
  auto idle = drawnOnly(kRed), busy = drawnOnly(kGreen);
  PixelTexture ordinary(2, 2);
  ordinary.Fill(kGreen);
  Shown(*idle), Shown(ordinary);
  const size_t before = TextureCache::size();
  for (uint64_t frame = 0; frame < TextureCache::kIdleFrames; ++frame) {
    Shown(*busy);
    TextureCache::EndFrame();
  }
  EXPECT_EQ(TextureCache::size(), before) << "the idle copy went, the busy one came";
  EXPECT_FALSE(idle->hasPixels());
  EXPECT_EQ(decodes, 0);
  EXPECT_EQ(Shown(*idle), kRed);
  EXPECT_EQ(decodes, 1) << "brought back from its source";
  EXPECT_EQ(Shown(ordinary), kGreen);

  // A change of screen: what the frame that follows does not draw goes at its end.
  Shown(*idle);
  TextureCache::EndFrame();
  Shown(*busy);
  TextureCache::TrimAfterThisFrame();
  TextureCache::EndFrame();
  EXPECT_FALSE(TextureCache::Holds(*idle));
  EXPECT_TRUE(TextureCache::Holds(*busy));
  EXPECT_TRUE(TextureCache::Holds(ordinary));
  TextureCache::EndFrame();
  Shown(ordinary);
  EXPECT_TRUE(TextureCache::Holds(*busy)) << "a trim is for one frame only";
}

TEST_F(TextureCacheTest, PixelsMovedIntoATextureAreUploadedEvenAtTheSameSize) {
  PixelTexture shown(2, 2);
  shown.Fill(kRed);
  ASSERT_EQ(Shown(shown), kRed);
  PixelTexture other(2, 2);
  other.Fill(kGreen);
  shown = std::move(other);  // same address, same size, never applied here
  EXPECT_EQ(Shown(shown), kGreen);
  PixelTexture copy(2, 2);
  copy.Fill(kRed);
  shown = copy;
  EXPECT_EQ(Shown(shown), kRed);
}

}  // namespace
}  // namespace engine
