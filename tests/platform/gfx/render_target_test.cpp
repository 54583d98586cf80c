/*
 * Checks render targets against a live GL context: clearing, resizing, reading back, writing rows
 * and copying textures with Graphics::Blit. The usual path puts known colours into a target,
 * brings them back to the CPU through ReadAll or ReadPixels and compares single pixels, with row 0
 * as the bottom row. The active target and the log echo switch outlive a single test, so tests
 * that change them set them back before they end.
 */
#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <new>
#include <span>
#include <vector>

#include "platform/core/log.h"
#include "platform/gfx/gpu_texture.h"
#include "platform/gfx/graphics.h"
#include "platform/gfx/material.h"
#include "platform/gfx/render_target.h"
#include "tests/platform/gfx/gl_fixture.h"

namespace engine {
namespace {

using testing::GfxTest;

constexpr Color8 kRed{255, 0, 0, 255};
constexpr Color8 kBlue{0, 0, 255, 255};

// Copies the whole target into a CPU texture of the same size. The check is EXPECT, not ASSERT,
// because a fatal assertion cannot be used in a function that returns a value; after a failed read
// the test therefore goes on.
PixelTexture ReadAll(RenderTarget& t) {
  PixelTexture out(t.width(), t.height());
  EXPECT_TRUE(t.ReadPixels({0, 0, t.width(), t.height()}, out, 0, 0));
  return out;
}

using RenderTargetTest = GfxTest;

TEST_F(RenderTargetTest, NewTargetIsTransparentAndClearFillsIt) {
  RenderTarget t(5, 3, "t");
  // (4, 2) is the last column and row of the 5x3 target, so the check reaches the far corner of a
  // size that is not square.
  EXPECT_EQ(ReadAll(t).GetPixel(4, 2), Color8(0, 0, 0, 0));
  t.Clear(ColorF(1, 0, 0, 1));
  PixelTexture px = ReadAll(t);
  for (Color8 c : px.pixels()) EXPECT_EQ(c, kRed);
}

TEST_F(RenderTargetTest, ResizeRemakesStorageAtTheNewSize) {
  RenderTarget t(4, 4);
  t.Clear(ColorF(1, 0, 0, 1));
  t.Release();
  // After Release, Resize only notes the new size, so created() stays false. The read in ReadAll
  // brings the storage back, and it must come back transparent: the red from before the release is
  // gone.
  t.Resize(7, 2);
  EXPECT_FALSE(t.created());
  PixelTexture px = ReadAll(t);
  EXPECT_EQ(px.width(), 7);
  EXPECT_EQ(px.GetPixel(6, 1), Color8(0, 0, 0, 0));
}

TEST_F(RenderTargetTest, UnusableSizesAreRefusedWithoutDrawingElsewhere) {
  LogCapture log;
  // The refusals below are expected, so they are kept out of the output; the capture still
  // collects them for the check at the end.
  SetLogEcho(false);
  RenderTarget empty(0, 0, "empty"), huge(1 << 20, 4, "huge");
  EXPECT_FALSE(empty.Create());
  EXPECT_FALSE(huge.Create());
  empty.Clear(ColorF(1, 1, 1, 1));
  PixelTexture px(2, 2);
  EXPECT_FALSE(empty.ReadPixels({0, 0, 2, 2}, px, 0, 0));
  SetLogEcho(true);
  EXPECT_TRUE(log.Contains("huge"));
}

// Rows come back bottom-up: the bottom rows of the target land on the low rows of the texture,
// and the rectangle is placed at the given position, clipped to both images.
TEST_F(RenderTargetTest, ReadsARectangleAtAnOffsetClippedToBothImages) {
  RenderTarget t(8, 8);
  t.Clear(ColorF(0, 0, 1, 1));
  // Paint the bottom-left 2x2 red through a copy from a tiny texture.
  PixelTexture dot(8, 8);
  dot.Fill(kBlue);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) dot.SetPixel(x, y, kRed);
  // Source and target are both 8x8, so with point sampling each texel fills exactly one pixel and
  // the red corner keeps a hard edge.
  dot.SetFilterMode(FilterMode::Point);
  dot.Apply();
  Graphics::Blit(dot, t);

  PixelTexture dst(6, 6);
  dst.Fill(Color8(9, 9, 9, 9));
  // Target (x, y) goes to (x + 2, y + 1), so the 3x3 block fills columns 2 to 4 and rows 1 to 3.
  // (1, 1) and (2, 4) lie just outside it and keep the filler colour.
  ASSERT_TRUE(t.ReadPixels({0, 0, 3, 3}, dst, 2, 1));
  EXPECT_EQ(dst.GetPixel(2, 1), kRed);   // target (0, 0)
  EXPECT_EQ(dst.GetPixel(3, 2), kRed);   // target (1, 1)
  EXPECT_EQ(dst.GetPixel(4, 3), kBlue);  // target (2, 2)
  EXPECT_EQ(dst.GetPixel(1, 1), Color8(9, 9, 9, 9));
  EXPECT_EQ(dst.GetPixel(2, 4), Color8(9, 9, 9, 9));

  // Partly outside the destination and the source: only the overlap is written.
  PixelTexture small(3, 3);
  // Target (0, 0) is one step into this rectangle and lands at 1 + 1 = 2 on both axes. Target (1,
  // 1) would land at (3, 3), past the 3x3 texture, so a single pixel is written.
  ASSERT_TRUE(t.ReadPixels({-1, -1, 4, 4}, small, 1, 1));
  EXPECT_EQ(small.GetPixel(2, 2), kRed);  // target (0, 0)
  EXPECT_EQ(small.GetPixel(0, 0), Color8(0, 0, 0, 0));
  // No overlap at all gives false, while the partial overlap above counts as success.
  EXPECT_FALSE(t.ReadPixels({0, 0, 4, 4}, small, 5, 5));
}

// Written rows land where ReadPixels finds them again (bottom row first); what the rectangle
// misses keeps its colour, and a rectangle partly outside the target writes only the overlap,
// taking the matching part of the source rows.
TEST_F(RenderTargetTest, WritesARectangleOfRowsClippedToTheTarget) {
  RenderTarget t(6, 5);
  const Color8 kGround{9, 9, 9, 9};
  // The colour encodes the place: red is 10 + column and green is 100 + row, so a shifted, flipped
  // or transposed write shows up as a wrong value. Red starts at 10 and so never matches the
  // ground's 9.
  auto pattern = [](int w, int h) {
    std::vector<Color8> rows;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        rows.push_back(Color8(static_cast<uint8_t>(10 + x), static_cast<uint8_t>(100 + y), 7, 200));
    return rows;
  };
  const struct {
    const char* what;
    RectInt rect;
  } cases[] = {
      {"inside", {1, 2, 3, 2}},
      {"whole target", {0, 0, 6, 5}},
      {"over the bottom-left corner", {-2, -1, 4, 3}},
      {"over the top-right corner", {4, 3, 5, 4}},
      {"a single pixel", {5, 4, 1, 1}},
  };
  for (const auto& c : cases) {
    // Each case starts from plain ground, so pixels left by the case before cannot pass for a
    // correct write.
    t.Clear(kGround.ToColorF());
    const std::vector<Color8> rows = pattern(c.rect.width, c.rect.height);
    ASSERT_TRUE(t.WritePixels(c.rect, rows)) << c.what;
    const PixelTexture px = ReadAll(t);
    for (int y = 0; y < t.height(); ++y)
      for (int x = 0; x < t.width(); ++x) {
        // Finds the source pixel for this target pixel. With the rectangle {-2, -1, 4, 3}, target
        // (0, 0) gives sx = 2 and sy = 1, which is rows[1 * 4 + 2]: the part that is cut off is
        // skipped, not moved into view.
        const int sx = x - c.rect.x, sy = y - c.rect.y;
        const bool inside = sx >= 0 && sy >= 0 && sx < c.rect.width && sy < c.rect.height;
        EXPECT_EQ(px.GetPixel(x, y), inside ? rows[sy * c.rect.width + sx] : kGround)
            << c.what << " at " << x << "," << y;
      }
  }
}

TEST_F(RenderTargetTest, WritesThatCannotLandChangeNothing) {
  RenderTarget t(4, 4, "t");
  t.Clear(ColorF(0, 0, 1, 1));
  // Sixteen pixels are enough for every rectangle below, so only the call given 15 of them fails
  // for want of pixels.
  const std::vector<Color8> red(16, kRed);
  LogCapture log;
  SetLogEcho(false);
  EXPECT_FALSE(t.WritePixels({0, 0, 4, 4}, std::span(red).first(15)));  // too few pixels
  EXPECT_FALSE(t.WritePixels({4, 0, 2, 2}, red));                       // beside the target
  EXPECT_FALSE(t.WritePixels({0, -3, 4, 3}, red));                      // below it
  EXPECT_FALSE(t.WritePixels({0, 0, 0, 4}, red));                       // empty
  RenderTarget empty(0, 0, "empty");
  EXPECT_FALSE(empty.WritePixels({0, 0, 1, 1}, red));
  SetLogEcho(true);
  EXPECT_TRUE(log.Contains("15 pixels cannot fill 4x4"));
  const PixelTexture px = ReadAll(t);
  for (Color8 c : px.pixels()) EXPECT_EQ(c, kBlue);
}

// A write goes into the texture only: the active target and the texture bound for drawing stay.
TEST_F(RenderTargetTest, WriteLeavesTheActiveTargetAndTextureBinding) {
  RenderTarget a(2, 2), b(2, 2);
  const engine::GpuHandle bound = a.textureId();
  // Bound through GL directly, so that the query after the write shows whether the upload to b
  // disturbed the binding.
  glBindTexture(GL_TEXTURE_2D, bound);
  RenderTarget::SetActive(&a);
  const std::vector<Color8> red(4, kRed);
  ASSERT_TRUE(b.WritePixels({0, 0, 2, 2}, red));
  EXPECT_EQ(RenderTarget::active(), &a);
  GLint now = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &now);
  EXPECT_EQ(static_cast<GLuint>(now), bound);
  RenderTarget::SetActive(nullptr);
  EXPECT_EQ(ReadAll(b).GetPixel(1, 1), kRed);
  EXPECT_EQ(ReadAll(a).GetPixel(1, 1), Color8(0, 0, 0, 0));
}

TEST_F(RenderTargetTest, CopyPassScalesAPointFilteredCheckerIntoBlocks) {
  PixelTexture checker(2, 2);
  checker.SetPixel(0, 0, kRed);
  checker.SetPixel(1, 0, kBlue);
  checker.SetPixel(0, 1, kBlue);
  checker.SetPixel(1, 1, kRed);
  checker.SetFilterMode(FilterMode::Point);
  checker.Apply();
  RenderTarget t(4, 4);
  // Each texel covers a 2x2 block, so halving the target position names its texel: target (3, 1)
  // comes from (1, 0), which is blue.
  Graphics::Blit(checker, t);
  PixelTexture px = ReadAll(t);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      EXPECT_EQ(px.GetPixel(x, y), checker.GetPixel(x / 2, y / 2)) << x << "," << y;
}

TEST_F(RenderTargetTest, CopyPassReuploadsAChangedTextureAndCopiesBetweenTargets) {
  PixelTexture src(2, 2);
  src.Fill(kRed);
  src.Apply();
  RenderTarget a(2, 2), b(3, 3);
  Graphics::Blit(src, a);
  src.Fill(kBlue);
  Graphics::Blit(src, b);  // not applied: the GPU copy is still red
  EXPECT_EQ(ReadAll(b).GetPixel(0, 0), kRed);
  src.Apply();
  Graphics::Blit(src, a);
  // b still holds red from the earlier copy, so blue at its far corner needs both the fresh upload
  // into a and this copy between targets.
  Graphics::Blit(a, b);
  EXPECT_EQ(ReadAll(b).GetPixel(2, 2), kBlue);
}

TEST_F(RenderTargetTest, CopyPassThroughAMaterialAndIntoItselfRefused) {
  Material invert(R"(
in vec3 a_Position; in vec2 a_UV; uniform mat4 _MVP; out vec2 uv;
void main() { uv = a_UV; gl_Position = _MVP * vec4(a_Position, 1.0); })",
                  R"(
in vec2 uv; uniform sampler2D _MainTex; out vec4 o;
void main() { vec4 c = texture(_MainTex, uv); o = vec4(1.0 - c.rgb, 1.0); })");
  invert.SetBlendMode(BlendMode::None);
  PixelTexture src(1, 1);
  src.Fill(kRed);
  src.Apply();
  RenderTarget t(2, 2);
  // The shader turns red (255, 0, 0) into (0, 255, 255) and writes full alpha.
  Graphics::Blit(src, t, &invert);
  EXPECT_EQ(ReadAll(t).GetPixel(1, 1), Color8(0, 255, 255, 255));

  LogCapture log;
  SetLogEcho(false);
  // Sampling a texture while drawing into it is undefined in GL, so this copy must be refused and
  // the earlier colour must stay.
  Graphics::Blit(t, t);
  SetLogEcho(true);
  EXPECT_TRUE(log.Contains("same target"));
  EXPECT_EQ(ReadAll(t).GetPixel(0, 0), Color8(0, 255, 255, 255));
}

TEST_F(RenderTargetTest, ActiveTargetIsRestoredAfterOperations) {
  RenderTarget a(2, 2), b(2, 2);
  // a stays active while b is cleared, drawn into and read; the check afterwards fails if the
  // active target is left changed.
  RenderTarget::SetActive(&a);
  b.Clear(ColorF(1, 0, 0, 1));
  PixelTexture white(1, 1);
  white.Fill(Color8(255, 255, 255, 255));
  Graphics::Blit(white, b);
  PixelTexture px(2, 2);
  b.ReadPixels({0, 0, 2, 2}, px, 0, 0);
  EXPECT_EQ(RenderTarget::active(), &a);
  RenderTarget::SetActive(nullptr);
  EXPECT_EQ(RenderTarget::active(), nullptr);
}

TEST_F(RenderTargetTest, ReadScreenGivesTheWholeDefaultFramebuffer) {
  // The raw glClear below acts on whichever framebuffer is bound, so the screen has to be made
  // active first.
  RenderTarget::SetActive(nullptr);
  glClearColor(0, 1, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  PixelTexture shot = Graphics::ReadScreen();
  EXPECT_EQ(shot.width(), testing::kScreenWidth);
  EXPECT_EQ(shot.height(), testing::kScreenHeight);
  EXPECT_EQ(shot.GetPixel(testing::kScreenWidth - 1, testing::kScreenHeight - 1),
            Color8(0, 255, 0, 255));
}

// A texture that goes away takes its GPU copy with it, and a new texture built in the same place
// shows its own pixels, not the old copy's.
TEST_F(RenderTargetTest, DestroyedTexturesDropTheirGpuCopies) {
  RenderTarget t(2, 2);
  const size_t before = TextureCache::size();
  // One aligned buffer gives both textures the same address, so the address alone cannot tell them
  // apart. With placement new nothing destroys them automatically; the explicit destructor calls
  // are what let the GPU copy go.
  alignas(PixelTexture) unsigned char slot[sizeof(PixelTexture)];
  auto* red = new (slot) PixelTexture(2, 2);
  red->Fill(kRed);
  Graphics::Blit(*red, t);
  EXPECT_EQ(TextureCache::size(), before + 1);
  red->~PixelTexture();
  EXPECT_EQ(TextureCache::size(), before);
  auto* blue = new (slot) PixelTexture(2, 2);
  blue->Fill(kBlue);
  Graphics::Blit(*blue, t);
  EXPECT_EQ(ReadAll(t).GetPixel(1, 1), kBlue);
  blue->~PixelTexture();
}

}  // namespace
}  // namespace engine
