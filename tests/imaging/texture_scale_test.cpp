// TextureScale: the row slices, point and bilinear sampling, scaled copies, odd sizes, bad
// sizes, and many scalings at once (run under ThreadSanitizer too).
#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <vector>

#include "imaging/texture_scale.h"
#include "platform/core/log.h"

using engine::Color8;
using engine::ColorF;
using engine::PixelTexture;

namespace {
// Each pixel says where it is: red = x, green = y (with a few bits of pattern in blue).
PixelTexture Coordinates(int w, int h) {
  PixelTexture t(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      t.SetPixel(x, y, Color8(x % 256, y % 256, (x * 7 + y * 13) % 256, 255));
  return t;
}

std::vector<Color8> Pixels(const PixelTexture& t) {
  return {t.pixels().begin(), t.pixels().end()};
}
}  // namespace

TEST(TextureScale, RowsAreSlicedOnePerProcessorWithTheRemainderLast) {
  struct Case {
    int processors, newHeight;
    std::vector<ThreadData> slices;
  };
  const Case cases[] = {
      {4, 10, {{0, 2}, {2, 4}, {4, 6}, {6, 10}}},  // three threads, the caller takes [6, 10)
      {8, 3, {{0, 1}, {1, 2}, {2, 3}}},            // at most one slice per row
      {1, 10, {{0, 10}}},                          // one processor: no thread at all
      {0, 5, {{0, 5}}},
      {15, 1920, {}},
  };
  for (const Case& c : cases) {
    const std::vector<ThreadData> slices = TextureScale::Slices(c.processors, c.newHeight);
    if (!c.slices.empty()) {
      EXPECT_EQ(slices, c.slices) << c.processors << " x " << c.newHeight;
    }
    // Always contiguous, covering every row once.
    ASSERT_FALSE(slices.empty());
    EXPECT_EQ(slices.front().start, 0);
    EXPECT_EQ(slices.back().end, c.newHeight);
    for (size_t i = 1; i < slices.size(); ++i) EXPECT_EQ(slices[i].start, slices[i - 1].end);
  }
}

TEST(TextureScale, PointTakesEveryOtherPixelWhenHalving) {
  PixelTexture t = Coordinates(4, 4);
  t.SetName("art");
  const uint64_t before = t.version();
  ASSERT_TRUE(TextureScale::Point(t, 2, 2));
  ASSERT_EQ(t.width(), 2);
  ASSERT_EQ(t.height(), 2);
  EXPECT_EQ(t.name(), "art");
  EXPECT_NE(t.version(), before);  // the GPU copy is refreshed
  const PixelTexture source = Coordinates(4, 4);
  EXPECT_EQ(t.GetPixel(0, 0), source.GetPixel(0, 0));
  EXPECT_EQ(t.GetPixel(1, 0), source.GetPixel(2, 0));
  EXPECT_EQ(t.GetPixel(0, 1), source.GetPixel(0, 2));
  EXPECT_EQ(t.GetPixel(1, 1), source.GetPixel(2, 2));
}

TEST(TextureScale, BilinearBlendsBetweenNeighbours) {
  // 3 x 3 to 5 x 5: the step is 1 / (5 / 2) = 0.4, so result column 4 samples x = 1.6, between
  // columns 1 and 2, and row 4 samples y = 1.6.
  PixelTexture t(3, 3);
  const uint8_t reds[3] = {0, 100, 200};
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) t.SetPixel(x, y, Color8(reds[x], reds[y], 0, 255));
  ASSERT_TRUE(TextureScale::Bilinear(t, 5, 5));
  ASSERT_EQ(t.width(), 5);
  const float step = 1.f / (5.f / 2.f);
  auto expected = [&](int i) {
    const float f = i * step;
    const int lo = static_cast<int>(f);
    return ColorF::Lerp(Color8(reds[lo], 0, 0).ToColorF(),
                        Color8(reds[std::min(lo + 1, 2)], 0, 0).ToColorF(), f - lo)
        .ToColor8()
        .r;
  };
  EXPECT_EQ(expected(4), 160);  // 100 + (200 - 100) * 0.6
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(t.GetPixel(i, 0).r, expected(i)) << "column " << i;
    EXPECT_EQ(t.GetPixel(0, i).g, expected(i)) << "row " << i;
  }
}

TEST(TextureScale, ResultsDoNotDependOnTheNumberOfThreads) {
  for (bool bilinear : {false, true}) {
    std::vector<Color8> reference;
    for (int processors : {1, 2, 4, 7, 15, 64}) {
      PixelTexture t = Coordinates(37, 53);
      bilinear ? TextureScale::Bilinear(t, 61, 29, processors)
               : TextureScale::Point(t, 61, 29, processors);
      if (reference.empty())
        reference = Pixels(t);
      else
        EXPECT_EQ(Pixels(t), reference) << processors << " processors, bilinear " << bilinear;
    }
  }
}

TEST(TextureScale, OnePixelWideOrHighSourcesAndSameSize) {
  // A 1 x N or N x 1 source has no neighbour on one side: that side repeats its one pixel.
  for (auto [w, h] : {std::pair{1, 6}, std::pair{6, 1}}) {
    for (bool bilinear : {false, true}) {
      PixelTexture t = Coordinates(w, h);
      ASSERT_TRUE(bilinear ? TextureScale::Bilinear(t, 4, 4) : TextureScale::Point(t, 4, 4));
      for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
          // Every column is column 0 (or every row is row 0).
          EXPECT_EQ(w == 1 ? t.GetPixel(x, y).r : t.GetPixel(x, y).g, 0) << x << "," << y;
        }
      }
    }
  }
  // Point sampling to the same size is the identity; bilinear keeps the first pixel.
  PixelTexture same = Coordinates(9, 7);
  ASSERT_TRUE(TextureScale::Point(same, 9, 7));
  EXPECT_EQ(Pixels(same), Pixels(Coordinates(9, 7)));
  PixelTexture blended = Coordinates(9, 7);
  ASSERT_TRUE(TextureScale::Bilinear(blended, 9, 7));
  EXPECT_EQ(blended.GetPixel(0, 0), Coordinates(9, 7).GetPixel(0, 0));
}

TEST(TextureScale, BadSizesAreRefusedAndLeaveTheTextureAlone) {
  engine::SetLogEcho(false);
  engine::LogCapture log;
  PixelTexture empty;
  EXPECT_FALSE(TextureScale::Bilinear(empty, 4, 4));
  for (auto [w, h] : {std::pair{0, 4}, {4, 0}, {-1, 4}, {PixelTexture::kMaxSide + 1, 1}}) {
    PixelTexture t = Coordinates(5, 5);
    EXPECT_FALSE(TextureScale::Point(t, w, h));
    EXPECT_FALSE(TextureScale::Bilinear(t, w, h));
    EXPECT_EQ(Pixels(t), Pixels(Coordinates(5, 5)));
  }
  EXPECT_TRUE(log.Contains("TextureScale: cannot scale 5x5 to 0x4"));
  for (float scale : {0.f, -1.f, 0.01f, std::nanf(""), 1e9f})
    EXPECT_TRUE(
        TextureScale::ResizeTexture(Coordinates(8, 8), ImageFilterMode::Average, scale).empty())
        << scale;
  EXPECT_TRUE(log.Contains("TextureScale: cannot resize 8x8"));
  engine::SetLogEcho(true);
}

TEST(TextureScale, ResizeTextureFilters) {
  const PixelTexture source = Coordinates(8, 8);
  // Halving with the average: pixel (1, 1) has its corner at (2, 2) and averages [1, 3)^2.
  PixelTexture half = TextureScale::ResizeTexture(source, ImageFilterMode::Average, 0.5f);
  ASSERT_EQ(half.width(), 4);
  ASSERT_EQ(half.height(), 4);
  ColorF sum = ColorF::Clear();
  for (int y = 1; y < 3; ++y)
    for (int x = 1; x < 3; ++x) sum = sum + source.GetPixelF(x, y);
  EXPECT_EQ(half.GetPixel(1, 1), ColorF(sum.r / 4, sum.g / 4, sum.b / 4, sum.a / 4).ToColor8());
  // The corner pixel's window is clamped to the image: [0, 1)^2.
  EXPECT_EQ(half.GetPixel(0, 0), source.GetPixel(0, 0));

  // Scale 1 with the nearest filter reproduces the source, and the source is left alone.
  PixelTexture copy = TextureScale::ResizeTexture(source, ImageFilterMode::Nearest, 1);
  EXPECT_EQ(Pixels(copy), Pixels(source));
  EXPECT_EQ(Pixels(source), Pixels(Coordinates(8, 8)));

  // Enlarging reads past the last column and row: those reads take the edge.
  for (ImageFilterMode mode : {ImageFilterMode::Nearest, ImageFilterMode::Biliner}) {
    PixelTexture big = TextureScale::ResizeTexture(source, mode, 2.5f);
    ASSERT_EQ(big.width(), 20);
    EXPECT_EQ(big.GetPixel(19, 19).r, 7);
    EXPECT_EQ(big.GetPixel(19, 19).g, 7);
  }
  // Sizes round halves to even: 5 x 0.5 = 2.5 gives 2, 7 x 0.5 = 3.5 gives 4.
  EXPECT_EQ(TextureScale::ResizeTexture(Coordinates(5, 7), ImageFilterMode::Biliner, 0.5f).width(),
            2);
  EXPECT_EQ(TextureScale::ResizeTexture(Coordinates(5, 7), ImageFilterMode::Biliner, 0.5f).height(),
            4);
  // An unknown filter leaves every pixel transparent black.
  PixelTexture none = TextureScale::ResizeTexture(source, static_cast<ImageFilterMode>(7), 1);
  EXPECT_EQ(none.GetPixel(3, 3), Color8(0, 0, 0, 0));
}

TEST(TextureScale, ManyScalingsAtOnceDoNotDisturbOneAnother) {
  // Each call keeps its own state, so scalings on several threads give the serial results.
  const PixelTexture source = Coordinates(64, 96);
  PixelTexture expectedPoint = source, expectedBilinear = source;
  TextureScale::Point(expectedPoint, 40, 70, 1);
  TextureScale::Bilinear(expectedBilinear, 90, 50, 1);
  std::vector<std::thread> callers;
  std::vector<int> failures(6, 0);
  for (int c = 0; c < 6; ++c) {
    callers.emplace_back([&, c] {
      for (int i = 0; i < 20; ++i) {
        PixelTexture t = source;
        const bool bilinear = (c + i) % 2 == 0;
        bilinear ? TextureScale::Bilinear(t, 90, 50, 4) : TextureScale::Point(t, 40, 70, 4);
        if (Pixels(t) != Pixels(bilinear ? expectedBilinear : expectedPoint)) ++failures[c];
      }
    });
  }
  for (std::thread& t : callers) t.join();
  EXPECT_EQ(failures, std::vector<int>(6, 0));
}
