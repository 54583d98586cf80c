// The texture cache: uploads follow versions, and drawn-only textures live on the GPU alone,
// their pixels coming back from their source when a copy must be made again.
#include <gtest/gtest.h>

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
