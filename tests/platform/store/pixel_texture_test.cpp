// PixelTexture: layout (row 0 at the bottom), safe out-of-range access, sizes, versions, copies.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/pixel_texture.h"

using namespace engine;

// Pins the index formula y * width + x. In a texture 3 wide, pixel (2, 1) is entry 1 * 3 + 2 = 5,
// the last of the six, and its four bytes start at 5 * 4 = 20.
TEST(PixelTexture, RowMajorFromTheBottom) {
  PixelTexture t(3, 2);
  t.SetPixel(2, 1, Color8(1, 2, 3, 4));
  ASSERT_EQ(t.pixels().size(), 6u);
  EXPECT_EQ(t.pixels()[1 * 3 + 2], Color8(1, 2, 3, 4));
  // Bytes are the same memory, RGBA per pixel.
  EXPECT_EQ(t.bytes()[(1 * 3 + 2) * 4 + 0], 1);
  EXPECT_EQ(t.bytes()[(1 * 3 + 2) * 4 + 3], 4);
  EXPECT_EQ(t.GetPixel(0, 0), Color8(0, 0, 0, 0));  // starts transparent black
}

TEST(PixelTexture, OutOfRangeReadsFollowTheWrapModeAndWritesAreIgnored) {
  PixelTexture t(2, 2);
  t.SetPixels(std::vector<Color8>{{10, 0, 0}, {20, 0, 0}, {30, 0, 0}, {40, 0, 0}});
  const std::vector<Color8> before(t.pixels().begin(), t.pixels().end());
  // Four writes miss one edge each by a single step and the last misses both by far. A write that
  // clamped or wrapped like a read would change one of the four stored reds.
  for (auto [x, y] : {std::pair{-1, 0}, {2, 0}, {0, -1}, {0, 2}, {-100000, 100000}})
    t.SetPixel(x, y, Color8(99, 99, 99));
  EXPECT_EQ(std::vector<Color8>(t.pixels().begin(), t.pixels().end()), before);

  struct Case {
    WrapMode wrap;
    int x, y;
    uint8_t expectedRed;
  };
  // Clamp moves (-5, 0) to (0, 0) and (7, 9) to (1, 1), red 40. Repeat takes -1 to column 1, and
  // (-4, -3) to (0, 1), red 30. In C++ -3 % 2 is -1, so a bare remainder would point outside the
  // rows.
  for (Case c : {Case{WrapMode::Clamp, -5, 0, 10}, Case{WrapMode::Clamp, 7, 9, 40},
                 Case{WrapMode::Repeat, -1, 0, 20}, Case{WrapMode::Repeat, 2, 3, 30},
                 Case{WrapMode::Repeat, -4, -3, 30}}) {
    t.SetWrapMode(c.wrap);
    EXPECT_EQ(t.GetPixel(c.x, c.y).r, c.expectedRed) << c.x << "," << c.y;
  }
  // An empty texture has no edge to clamp to and no size to wrap by, so the read needs its own
  // answer.
  EXPECT_EQ(PixelTexture().GetPixel(0, 0), Color8(0, 0, 0, 0));
}

TEST(PixelTexture, InvalidSizesAreRefusedAndChangeNothing) {
  PixelTexture t(4, 4);
  t.Fill(Color8(5, 6, 7, 8));
  for (auto [w, h] : {std::pair{-1, 4}, {4, -1}, {PixelTexture::kMaxSide + 1, 1}})
    EXPECT_FALSE(t.Reinitialize(w, h));
  EXPECT_EQ(t.width(), 4);
  EXPECT_EQ(t.GetPixel(3, 3), Color8(5, 6, 7, 8));

  // A constructor has no result to report a bad size with, so it leaves an empty texture instead.
  EXPECT_TRUE(PixelTexture(-3, 2).empty());
  // A zero side is accepted, and the other side drops to 0 with it: the 7 is not kept.
  EXPECT_TRUE(t.Reinitialize(0, 7));
  EXPECT_TRUE(t.empty());
  EXPECT_EQ(t.height(), 0);
  EXPECT_TRUE(t.Reinitialize(5, 1));
  EXPECT_EQ(t.GetPixel(4, 0), Color8(0, 0, 0, 0));  // new contents are cleared
}

TEST(PixelTexture, WholeImageAccessNeedsTheExactCount) {
  PixelTexture t(2, 1);
  EXPECT_FALSE(t.SetPixels(std::vector<Color8>(3)));
  EXPECT_FALSE(t.SetPixels(std::vector<ColorF>(1)));
  EXPECT_TRUE(t.SetPixels(std::vector<ColorF>{{1, 0, 0, 1}, {0, 0.5f, 2.f, -1}}));
  EXPECT_EQ(t.GetPixel(0, 0), Color8(255, 0, 0, 255));
  // 0.5 * 255 is 127.5 and rounds up to 128, while 2 and -1 stop at 255 and 0.
  EXPECT_EQ(t.GetPixel(1, 0), Color8(0, 128, 255, 0));  // rounded and clamped
  std::vector<ColorF> f = t.GetPixelsF();
  ASSERT_EQ(f.size(), 2u);
  // Floats come back from the stored bytes, so the 0.5 that went in returns as 128 / 255, about
  // 0.502.
  EXPECT_FLOAT_EQ(f[1].g, 128 / 255.f);
}

TEST(PixelTexture, ApplyBumpsTheVersionAndCopiesAreIndependent) {
  PixelTexture t(2, 2, "Snapshot");
  t.SetFilterMode(FilterMode::Point);
  t.SetWrapMode(WrapMode::Repeat);
  uint64_t v = t.version();
  t.SetPixel(0, 0, Color8(1, 1, 1));
  EXPECT_EQ(t.version(), v);  // pixel writes alone do not ask for an upload
  t.Apply();
  EXPECT_EQ(t.version(), v + 1);

  PixelTexture copy = t;
  copy.SetPixel(0, 0, Color8(2, 2, 2));
  EXPECT_EQ(t.GetPixel(0, 0), Color8(1, 1, 1));
  EXPECT_EQ(copy.name(), "Snapshot");
  EXPECT_EQ(copy.filterMode(), FilterMode::Point);
  EXPECT_EQ(copy.wrapMode(), WrapMode::Repeat);

  // The move must bring the size along with the pixels, or GetPixel would find no picture to read.
  PixelTexture moved = std::move(copy);
  EXPECT_EQ(moved.GetPixel(0, 0), Color8(2, 2, 2));
  EXPECT_EQ(moved.width(), 2);
}
